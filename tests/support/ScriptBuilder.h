// Package scripts, package bodies and setup files for the tests, built line by line through
// the names of ScriptLayout.h. The builder writes what it is told and checks nothing, so a
// test builds a damaged script as easily as a sound one: a count line follows the entries
// added to its list until the test sets it otherwise. Texts are cp1251 bytes, as in the script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/PackageScript.h"

class ScriptBuilder {
public:
    // Every header line empty but the three counts, which are "0"; no entries.
    ScriptBuilder();

    ScriptBuilder& Set(Line line, std::string text);
    const std::string& Get(Line line) const;
    // Line::LicenseText holds the licence scrambled.
    ScriptBuilder& SetLicense(std::string plain);

    // Each adds one entry to its list and sets the list's count line to the entries it holds.
    ScriptBuilder& AddRegistry(std::string rootKey, std::string keyPath, std::string valueName,
                               std::string valueData, std::string valueType);
    ScriptBuilder& AddShortcut(std::string place, std::string linkName, std::string target,
                               std::string workingFolder = {}, std::string arguments = {},
                               std::string description = {});
    // A file whose bytes follow the script in the payload; its size line is their number.
    ScriptBuilder& AddFile(std::string fileName, std::string bytes, std::string attributes = "32");
    // A file entry only: the test writes its bytes itself, or none.
    ScriptBuilder& AddFileEntry(std::string fileName, std::string fileSize,
                                std::string attributes = "32");
    // Other bytes for file entry `entry`, in its place in the payload; its size line becomes
    // their number.
    ScriptBuilder& SetFileBytes(size_t entry, std::string bytes);
    // The banner carries the digest of Payload() as it stands now, as packsetup writes it.
    ScriptBuilder& SealPayload();

    // Line `line` of entry `entry` of its list: SetEntry(0, FileLine::FileSize, "5").
    template <typename EntryLineName>
    ScriptBuilder& SetEntry(size_t entry, EntryLineName line, std::string text);
    // Lines written after the three lists, for scripts whose lists do not hold whole entries.
    ScriptBuilder& AddLines(const std::vector<std::string>& lines);

    // The script text: every line followed by CR LF.
    std::string Text() const;
    // The bytes of the files added with AddFile, in order.
    std::string Payload() const;
    std::string Body() const { return Text() + Payload(); }
    // The setup file: the program image, the package body and the trailer.
    std::string SetupFile(std::string_view image) const;
    // What the loader reads from Body(): the lines (without those of AddLines), ScriptLength
    // and the licence unscrambled.
    PackageScript Script() const;

private:
    PackageScript script_;
    std::vector<std::string> extraLines_;
    std::vector<std::string> fileBytes_;  // one per file entry; none for AddFileEntry's
};

// A script setup installs from as it stands, with no entries: every switch off; the
// background, labels and licence with complete colours and fonts; the uninstaller's options as
// packages usually give them (ask first, only the installed files, no data folder, no program to
// close); an ordinary restart. The banner, the names and texts and the install folder are the
// test's own.
ScriptBuilder InstallableScript();

// A signed 32-bit number as its four little-endian bytes.
std::string Le32(int32_t value);
// Every line followed by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);
// Lines given in UTF-8, as setup writes its files: cp1251, each followed by CR LF.
std::string Cp1251Lines(const std::vector<std::string>& utf8Lines);
// A setup file: image, body, trailer.
std::string SetupFileOf(std::string_view image, std::string_view body);
// Payload bytes from a fixed seed, every byte value included.
std::string PayloadBytes(size_t size, unsigned seed);
// Bytes as hexadecimal pairs each followed by a blank, for failure messages: "C4 E8 ".
std::string Hex(std::string_view bytes);

// Line `line` of entry `entry` of a script's list becomes text.
void SetEntryLine(PackageScript& script, size_t entry, RegistryLine line, std::string_view text);
void SetEntryLine(PackageScript& script, size_t entry, ShortcutLine line, std::string_view text);
void SetEntryLine(PackageScript& script, size_t entry, FileLine line, std::string_view text);

// A list holds exactly these lines.
bool operator==(const LineList& lines, const std::vector<std::string>& expected);

template <typename EntryLineName>
ScriptBuilder& ScriptBuilder::SetEntry(size_t entry, EntryLineName line, std::string text) {
    SetEntryLine(script_, entry, line, text);
    return *this;
}
