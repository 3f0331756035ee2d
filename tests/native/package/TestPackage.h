// Package bodies and setup files for the tests, made here rather than by the package builder
// so that the reader is tested against the format itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/PackageScript.h"
#include "setup/package/format/PayloadDigest.h"

namespace testpackage {

// Two's complement bytes, lowest first: Le32(-5) gives FB FF FF FF and Le32(100) gives 64 00 00
// 00.
inline std::string Le32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
    return bytes;
}

// Every line followed by CR LF.
inline std::string Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A body of the script lines and the payload, the payload's digest in the banner (line 0).
inline std::string BodyWithDigest(std::vector<std::string> lines, const std::string& payload) {
    // Only the payload is hashed, not the script. lines is taken by value, so the caller's banner
    // stays as it was, and lines must not be empty.
    Sha256 hash;
    hash.Update(payload.data(), payload.size());
    lines[0] = BannerWithDigest(lines[0], hash.Finish());
    return Script(lines) + payload;
}

// A setup file: image, body, trailer.
inline std::string SetupFileOf(std::string_view image, std::string_view body) {
    // The trailer counts the body plus its own four bytes, so file size minus trailer is where the
    // body starts. A 1,024-byte image and a 3,000-byte body give a trailer of 3,004 in a
    // 4,028-byte file, and 4,028 − 3,004 = 1,024.
    return std::string(image) + std::string(body) + Le32(static_cast<int32_t>(body.size() + 4));
}

// 65 header lines without entries: every line empty but the three counts.
inline std::vector<std::string> EmptyHeader() {
    // Indices 50, 54 and 57 are the lines that hold 1, 1 and 2 in the example package, matching
    // its one registry entry, one shortcut and two files.
    std::vector<std::string> lines(kHeaderLineCount);
    for (int count : {50, 54, 57}) lines[count].assign(1, '0');
    return lines;
}

// Deterministic payload bytes, every byte value included.
inline std::string PayloadBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // The seed is mixed into a 32-bit starting state, and each step multiplies and adds, wrapping
    // modulo 2^32. Each byte is the state's top eight bits, which vary more than the low bits of
    // such a generator. The same seed and size always give the same bytes.
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The package that installs the clock: 65 header lines with the sample values, one registry
// entry, one shortcut entry and two files of 80,384 bytes; its script is 732 bytes long.
struct ExamplePackage {
    std::vector<std::string> Lines;  // every script line, in order
    std::string FirstFile, SecondFile;
    // The body holds the script and both files but no trailer; SetupFileOf adds that.
    std::string Body() const { return Script(Lines) + FirstFile + SecondFile; }
};

inline ExamplePackage MakeExamplePackage() {
    const char* header[kHeaderLineCount] = {"",  // the banner, filled up below
                                            "1",
                                            "1",
                                            "8388608",
                                            "16744448",
                                            "65280",
                                            "1",
                                            "1",
                                            "начинаем Ынсталляцию :-)",
                                            "(c) 2004 Tolvane Team",
                                            "28",
                                            "Arial",
                                            "16776960",
                                            "204",
                                            "1",
                                            "1",
                                            "0",
                                            "0",
                                            "10",
                                            "MS Sans Serif",
                                            "16777215",
                                            "1",
                                            "0",
                                            "0",
                                            "0",
                                            "0",
                                            "Установка программы Brisomel",
                                            "\"Tolvane Team\"",
                                            "Brisomel",
                                            "Brisomel",
                                            "0",
                                            "",
                                            "8",
                                            "MS Sans Serif",
                                            "-16777208",
                                            "1",
                                            "0",
                                            "0",
                                            "0",
                                            "0",
                                            "0",
                                            "",
                                            "",
                                            "1",
                                            "%ProgDr%\\Brisomel.exe",
                                            "",
                                            "0",
                                            "",
                                            "1",
                                            "1",
                                            "1",
                                            "0",
                                            "",
                                            "1",
                                            "1",
                                            "Удалить",
                                            "1",
                                            "2",
                                            "%ProgFs%\\Brisomel",
                                            "1",
                                            "0",
                                            " ",
                                            " ",
                                            "0",
                                            "1"};
    // The entry lines follow the header in order: the registry entry, the shortcut, then the file
    // group. Each file's size, 80384, matches the payloads made below.
    const char* entries[] = {"HKEY_LOCAL_MACHINE",
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                             "Brisomel",
                             "%ProgDr%\\Brisomel.exe",
                             "String",
                             "Пуск->Программы",
                             "Удалить",
                             "Uninstall.exe",
                             "%ProgDr%\\",
                             "",
                             "",
                             "Brisomel.exe",
                             "80384",
                             "32",
                             "Uninstall.exe",
                             "80384",
                             "32"};
    ExamplePackage package;
    // Each line is converted before it is measured, since a Cyrillic letter takes one byte in
    // cp1251 and two in UTF-8, and 732 counts cp1251 bytes.
    for (const char* line : header) package.Lines.push_back(Utf8ToCp1251(line));
    for (const char* line : entries) package.Lines.push_back(Utf8ToCp1251(line));
    size_t length = 0;
    // length counts every line with its CR LF, including the empty banner's two bytes. The banner
    // then gets 732 − length characters, 16 of them the prefix, so the script totals (length − 2)
    // + (732 − length) + 2 = 732. The other lines must stay within 716 bytes so the fill count
    // cannot go below zero.
    for (const std::string& line : package.Lines) length += line.size() + 2;
    package.Lines[0] = "Package builder " + std::string(732 - length - 16, '=');
    package.FirstFile = PayloadBytes(80384, 1);
    package.SecondFile = PayloadBytes(80384, 2);
    return package;
}

}  // namespace testpackage
