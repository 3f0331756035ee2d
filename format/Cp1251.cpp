#include "format/Cp1251.h"

#include <cstdint>
#include <string>

#include "common/NumberText.h"

namespace {

// Characters of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
// 0x98 has no character in the code page and stands for U+0098 so that decoding is total.
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t CharOfByte(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xC0) return kUpperHalf[byte - 0x80];
    return static_cast<char16_t>(0x0410 + (byte - 0xC0));
}

// Stands for a character that malformed UTF-8 does not give.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// The byte of ch; false when the code page has none.
bool ByteOfChar(char32_t ch, char& byte) {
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

std::string NoByteMessage(char32_t ch) {
    return "The character U+" + HexText(ch, 4) + " has no byte in the Cyrillic code page (cp1251)";
}

std::string MalformedMessage(size_t offset) {
    return "Malformed UTF-8 text at position " + std::to_string(offset);
}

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

// One code point from well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF),
// or kMalformed.
char32_t NextUtf8(std::string_view utf8, size_t& pos) {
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

}  // namespace

std::u16string DecodeCp1251(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char byte : bytes) text += CharOfByte(static_cast<unsigned char>(byte));
    return text;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string utf8;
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
        if (ch == kMalformed) return Fail(MalformedMessage(start));
        char byte;
        if (!ByteOfChar(ch, byte)) return Fail(NoByteMessage(ch));
        bytes += byte;
    }
    return bytes;
}

std::string Cp1251Text(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char byte;
        bytes += ByteOfChar(NextUtf8(utf8, pos), byte) ? byte : '?';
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
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[pos + 1] - 0xDC00);
        }
        char byte;
        if (!ByteOfChar(ch, byte)) return Fail(NoByteMessage(ch));
        bytes += byte;
    }
    return bytes;
}
