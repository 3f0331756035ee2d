// The Windows Cyrillic code page, in both directions, without any Windows call: run-time
// conversions for the texts a package or the system brings, and the "..."_cp1251 literal for the
// program's own fixed texts, which converts while compiling.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/Result.h"

// cp1251 bytes to UTF-16. Every byte has a character (0x98, unassigned, maps to U+0098).
std::u16string DecodeCp1251(std::string_view bytes);
// cp1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 to cp1251. Fails naming the character when it has no cp1251 byte, or naming the
// position where the UTF-8 is malformed.
Result<std::string> Utf8ToCp1251(std::string_view utf8);
// UTF-16 to cp1251, failing like Utf8ToCp1251.
Result<std::string> EncodeCp1251(std::u16string_view text);
// cp1251 bytes with every letter in upper case, as Windows' file systems compare names: two
// names are the same file when their upper-case forms are equal ("Часы.exe" and "ЧАСЫ.exe",
// "ёлка" and "ЁЛКА", not only ASCII).
std::string UpperCaseCp1251(std::string_view bytes);

// The code page and one step of UTF-8 as constant expressions, shared by the conversions above
// and the literal below.
namespace cp1251 {

// Characters of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
// 0x98 has no character in the code page and stands for U+0098 so that decoding is total.
inline constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr char16_t CharOfByte(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xC0) return kUpperHalf[byte - 0x80];
    return static_cast<char16_t>(0x0410 + (byte - 0xC0));
}

// The byte of ch; false when the code page has none.
constexpr bool ByteOfChar(char32_t ch, char& byte) {
    if (ch < 0x80) {
        byte = static_cast<char>(ch);
        return true;
    }
    if (ch >= 0x0410 && ch <= 0x044F) {
        byte = static_cast<char>(0xC0 + (ch - 0x0410));
        return true;
    }
    for (int i = 0; i < 64; ++i) {
        if (kUpperHalf[i] == ch) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Stands for a character that malformed UTF-8 does not give.
inline constexpr char32_t kMalformed = 0xFFFFFFFF;

// One code point from well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF),
// or kMalformed.
constexpr char32_t NextUtf8(std::string_view utf8, size_t& pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80) return lead;
    int continuation = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
    } else {
        return kMalformed;
    }
    constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    const char32_t minimum = kMinimum[continuation];
    char32_t ch = lead & (0x3F >> continuation);
    for (int i = 0; i < continuation; ++i) {
        if (pos >= utf8.size()) return kMalformed;
        const auto byte = static_cast<unsigned char>(utf8[pos++]);
        if ((byte & 0xC0) != 0x80) return kMalformed;
        ch = (ch << 6) | (byte & 0x3F);
    }
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return kMalformed;
    return ch;
}

// The UTF-8 bytes of a string literal, as a template argument.
template <size_t N>
struct Utf8Literal {
    char Bytes[N];
    consteval Utf8Literal(const char (&text)[N]) {
        for (size_t i = 0; i < N; ++i) Bytes[i] = text[i];
    }
    constexpr std::string_view Text() const { return {Bytes, N - 1}; }
};

// Never defined: a conversion that reaches one of them is no constant expression, so the
// compiler stops at the literal and names the reason.
void CharacterOutsideTheCodePage();
void MalformedUtf8();

template <Utf8Literal Utf8>
consteval size_t LiteralLength() {
    size_t length = 0;
    for (size_t pos = 0; pos < Utf8.Text().size(); ++length) NextUtf8(Utf8.Text(), pos);
    return length;
}

// The converted bytes and a NUL after them.
template <size_t Length>
struct Cp1251Array {
    char Bytes[Length + 1];
};

template <Utf8Literal Utf8>
consteval Cp1251Array<LiteralLength<Utf8>()> ConvertLiteral() {
    Cp1251Array<LiteralLength<Utf8>()> converted{};
    size_t length = 0;
    for (size_t pos = 0; pos < Utf8.Text().size();) {
        const char32_t ch = NextUtf8(Utf8.Text(), pos);
        if (ch == kMalformed) {
            MalformedUtf8();
        } else if (!ByteOfChar(ch, converted.Bytes[length++])) {
            CharacterOutsideTheCodePage();
        }
    }
    return converted;
}

// One array per text, however often the text is used.
template <Utf8Literal Utf8>
inline constexpr Cp1251Array<LiteralLength<Utf8>()> kLiteral = ConvertLiteral<Utf8>();

}  // namespace cp1251

// "Далее ->"_cp1251: a fixed text of the program, written as itself in the (UTF-8) source and
// turned into cp1251 while compiling; a character the code page lacks stops the build. The
// result is the NUL-terminated array of the bytes, so the text serves as a const char*, a
// std::string_view or a std::string.
template <cp1251::Utf8Literal Utf8>
consteval const auto& operator""_cp1251() {
    return cp1251::kLiteral<Utf8>.Bytes;
}
