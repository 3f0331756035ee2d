/*
 * Finds, parses, replaces and removes the digest field that ends the banner, and compares and
 * prints digests. FieldStart takes the field to be the banner's last blank-separated word.
 * BannerDigest parses that word's digits, while BannerWithDigest and BannerWithoutDigest rebuild
 * the banner around it. DigestText gives the lowercase form that BannerWithDigest appends and that
 * error messages show.
 */
#include "format/PayloadDigest.h"

namespace {

constexpr size_t kDigits = 64;

// Where the digest field begins, when the banner's last word is one.
std::optional<size_t> FieldStart(std::string_view banner) {
    const size_t blank = banner.rfind(' ');
    // With "packsetup sha256:9f..." the last blank is at 9, so start is 10. A banner with no blank
    // is checked from 0 as a whole.
    const size_t start = blank == std::string_view::npos ? 0 : blank + 1;
    if (banner.substr(start, kDigestFieldPrefix.size()) != kDigestFieldPrefix) return std::nullopt;
    return start;
}

// -1 marks a byte that is no hexadecimal digit. Uppercase digits are accepted here, though
// DigestText writes only lowercase.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Result<std::optional<Sha256Digest>> BannerDigest(std::string_view banner) {
    const std::optional<size_t> start = FieldStart(banner);
    if (!start) return std::optional<Sha256Digest>();
    const std::string_view digits = banner.substr(*start + kDigestFieldPrefix.size());
    Sha256Digest digest;
    // A wrong length fails before any digit is read, so the loop never indexes past the end of
    // digits.
    bool valid = digits.size() == kDigits;
    for (size_t i = 0; valid && i < digest.size(); ++i) {
        const int high = HexValue(digits[2 * i]);
        const int low = HexValue(digits[2 * i + 1]);
        valid = high >= 0 && low >= 0;
        // Each byte comes from two digits, high first: "9f" gives 9 << 4 | 15 = 159.
        digest[i] = static_cast<uint8_t>(high << 4 | low);
    }
    if (!valid) {
        return Fail("The banner's payload digest is not 64 hexadecimal digits");
    }
    return std::optional<Sha256Digest>(digest);
}

std::string BannerWithDigest(std::string_view banner, const Sha256Digest& digest) {
    std::string text = BannerWithoutDigest(banner);
    // No blank is added when nothing else remains, so a banner that was only the field comes back
    // as the field alone.
    if (!text.empty()) text += ' ';
    text += kDigestFieldPrefix;
    text += DigestText(digest);
    return text;
}

std::string BannerWithoutDigest(std::string_view banner) {
    const std::optional<size_t> start = FieldStart(banner);
    if (!start) return std::string(banner);
    // Drops the blank before the field as well: start 10 keeps "packsetup", and start 0 leaves an
    // empty string.
    return std::string(banner.substr(0, *start > 0 ? *start - 1 : 0));
}

Status CheckPayloadDigest(const Sha256Digest& expected, const Sha256Digest& actual) {
    if (actual != expected) {
        return Fail("The payload's SHA-256 digest is " + DigestText(actual) +
                    ", not the banner's " + DigestText(expected));
    }
    return {};
}

std::string DigestText(const Sha256Digest& digest) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        // The high nibble is written first, so byte 159 prints as "9f".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}
