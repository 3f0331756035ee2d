/*
 * Converts between cp1251 bytes, UTF-16 and UTF-8 one character at a time through the constexpr
 * helpers in namespace cp1251. Decoding maps each byte with CharOfByte, while encoding looks up
 * each character with ByteOfChar and stops at the first one that has no byte. The upper-case pass
 * decodes a byte, upper-cases the character and encodes it back in place.
 */
#include "format/Cp1251.h"

#include <cstdint>
#include <string>

#include "common/NumberText.h"

namespace {

using cp1251::ByteOfChar;
using cp1251::CharOfByte;
using cp1251::kMalformed;
using cp1251::NextUtf8;

std::string NoByteMessage(char32_t ch) {
    return "The character U+" + HexText(ch, 4) + " has no byte in the Cyrillic code page (cp1251)";
}

std::string MalformedMessage(size_t offset) {
    return "Malformed UTF-8 text at position " + std::to_string(offset);
}

// Three bytes at most suffice because CharOfByte yields only 16-bit characters; U+0416 becomes
// 0xD0 0x96 (0xC0|0x10, 0x80|0x16).
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// The upper case of every lower-case letter the code page holds: Latin, Russian, and the
// Cyrillic letters of its other languages (ё, ђ, ї, ґ...).
char16_t UpperCaseChar(char16_t ch) {
    if (ch >= u'a' && ch <= u'z') return static_cast<char16_t>(ch - (u'a' - u'A'));
    // Russian letters sit 0x20 above their capitals, U+0450 to U+045F sit 0x50 above U+0400 to
    // U+040F, and U+0491 has its capital just below it.
    if (ch >= u'а' && ch <= u'я') return static_cast<char16_t>(ch - (u'а' - u'А'));
    if (ch >= u'ѐ' && ch <= u'џ') return static_cast<char16_t>(ch - (u'ѐ' - u'Ѐ'));
    if (ch == u'ґ') return u'Ґ';
    return ch;
}

}  // namespace

std::u16string DecodeCp1251(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char byte : bytes) text += CharOfByte(static_cast<unsigned char>(byte));
    return text;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string utf8;
    // Only a hint: letters from 0xC0 up take two UTF-8 bytes, but punctuation above U+07FF takes
    // three.
    utf8.reserve(bytes.size() * 2);
    for (char byte : bytes) AppendUtf8(utf8, CharOfByte(static_cast<unsigned char>(byte)));
    return utf8;
}

Result<std::string> Utf8ToCp1251(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        const char32_t ch = NextUtf8(utf8, pos);
        // start is the byte offset where the bad sequence begins, not a count of characters.
        if (ch == kMalformed) return Fail(MalformedMessage(start));
        char byte;
        if (!ByteOfChar(ch, byte)) return Fail(NoByteMessage(ch));
        bytes += byte;
    }
    return bytes;
}

Result<std::string> EncodeCp1251(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); ++pos) {
        char32_t ch = text[pos];
        // A surrogate pair is one character outside the code page; name it whole.
        if (ch >= 0xD800 && ch <= 0xDBFF && pos + 1 < text.size() && text[pos + 1] >= 0xDC00 &&
            text[pos + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which has no byte, so the
            // loop returns before it would step over the low half.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[pos + 1] - 0xDC00);
        }
        char byte;
        if (!ByteOfChar(ch, byte)) return Fail(NoByteMessage(ch));
        bytes += byte;
    }
    return bytes;
}

std::string UpperCaseCp1251(std::string_view bytes) {
    // Works on a copy; ByteOfChar writes each upper-case byte over the old one, and its result is
    // not checked.
    std::string upper(bytes);
    for (char& byte : upper) {
        // Every upper-case form of a letter of the code page is in the code page too.
        ByteOfChar(UpperCaseChar(CharOfByte(static_cast<unsigned char>(byte))), byte);
    }
    return upper;
}
