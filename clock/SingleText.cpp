#include "clock/SingleText.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kDigits = 7;

// The exact value of a positive finite float as decimal digits. The float is an integer
// mantissa times 2^exponent: for a positive exponent that is an integer, for a negative one it
// is mantissa * 5^-exponent with the decimal point moved -exponent places to the left. The
// largest float has 39 digits, the smallest 105 significant ones after the point.
class ExactDecimal {
public:
    explicit ExactDecimal(float value) {
        int exponent = 0;
        auto mantissa = static_cast<uint32_t>(std::ldexp(std::frexp(value, &exponent), 24));
        exponent -= 24;
        for (; mantissa; mantissa /= 10) digits_[length_++] = mantissa % 10;
        for (; exponent > 0; --exponent) MultiplyBy(2);
        for (; exponent < 0; ++exponent, --exponent10_) MultiplyBy(5);
    }

    int Length() const { return length_; }
    // Digit i counted from the most significant one.
    int Digit(int i) const { return digits_[length_ - 1 - i]; }
    // The power of ten of the most significant digit.
    int LeadingExponent() const { return length_ - 1 + exponent10_; }

private:
    void MultiplyBy(int factor) {
        int carry = 0;
        for (int i = 0; i < length_; ++i) {
            const int product = digits_[i] * factor + carry;
            digits_[i] = static_cast<uint8_t>(product % 10);
            carry = product / 10;
        }
        if (carry) digits_[length_++] = static_cast<uint8_t>(carry);
    }

    uint8_t digits_[120] = {};  // least significant first
    int length_ = 0;
    int exponent10_ = 0;  // the value is digits_ * 10^exponent10_
};

// 10^n; exact for 0 <= n <= 22, the powers a double holds exactly.
double PowerOfTen(int n) {
    constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double power = 1;
    for (; n > 22; n -= 22) power *= kExact[22];
    return power * kExact[n];
}

}  // namespace

SingleText FormatSingle(float value, wchar_t decimalSeparator) {
    SingleText text;
    size_t length = 0;
    const auto put = [&](wchar_t c) {
        if (length + 1 < sizeof text.Chars / sizeof text.Chars[0]) text.Chars[length++] = c;
    };
    if (value == 0 || !std::isfinite(value)) {
        put(L'0');  // no "-0"; infinities and NaN are never positions
        return text;
    }
    if (value < 0) {
        put(L'-');
        value = -value;
    }

    // Seven significant digits, rounded half to even on the exact value, as printf rounds.
    const ExactDecimal exact(value);
    int digits[kDigits] = {};
    for (int i = 0; i < kDigits && i < exact.Length(); ++i) digits[i] = exact.Digit(i);
    int exponent = exact.LeadingExponent();
    if (exact.Length() > kDigits) {
        const int next = exact.Digit(kDigits);
        bool beyondHalf = false;
        for (int i = kDigits + 1; i < exact.Length(); ++i) beyondHalf |= exact.Digit(i) != 0;
        if (next > 5 || (next == 5 && (beyondHalf || digits[kDigits - 1] % 2 == 1))) {
            int i = kDigits - 1;
            for (; i >= 0 && digits[i] == 9; --i) digits[i] = 0;
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = 1;  // 9999999.5 becomes 1000000 with the next power of ten
                ++exponent;
            }
        }
    }
    int significant = kDigits;
    while (significant > 1 && digits[significant - 1] == 0) --significant;
    const auto digit = [&](int i) { return static_cast<wchar_t>(L'0' + digits[i]); };

    if (exponent < -4 || exponent >= kDigits) {
        put(digit(0));
        if (significant > 1) put(decimalSeparator);
        for (int i = 1; i < significant; ++i) put(digit(i));
        const int magnitude = exponent < 0 ? -exponent : exponent;
        put(L'E');
        put(exponent < 0 ? L'-' : L'+');
        put(static_cast<wchar_t>(L'0' + magnitude / 10));
        put(static_cast<wchar_t>(L'0' + magnitude % 10));
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) put(i < significant ? digit(i) : L'0');
        if (significant > exponent + 1) put(decimalSeparator);
        for (int i = exponent + 1; i < significant; ++i) put(digit(i));
    } else {
        put(L'0');
        put(decimalSeparator);
        for (int i = -1; i > exponent; --i) put(L'0');
        for (int i = 0; i < significant; ++i) put(digit(i));
    }
    return text;
}

std::optional<float> ParseSingle(std::wstring_view text, wchar_t decimalSeparator) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == L'+') text.remove_prefix(1);

    size_t at = 0;
    const auto peek = [&] { return at < text.size() ? text[at] : L'\0'; };
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    const bool negative = peek() == L'-';
    if (negative) ++at;

    // The first 19 significant digits as an integer; later ones only move the point.
    uint64_t significand = 0;
    int kept = 0;
    int exponent10 = 0;
    bool anyDigit = false;
    bool fraction = false;
    for (;; ++at) {
        const wchar_t c = peek();
        if (c == decimalSeparator && !fraction) {
            fraction = true;
            continue;
        }
        if (!isDigit(c)) break;
        anyDigit = true;
        if (kept < 19 && (significand != 0 || c != L'0')) {
            significand = significand * 10 + static_cast<uint64_t>(c - L'0');
            ++kept;
            if (fraction) --exponent10;
        } else if (kept == 0 ? fraction : !fraction) {
            exponent10 += kept == 0 ? -1 : 1;  // a leading zero after the point, or a dropped digit
        }
    }
    if (!anyDigit) return std::nullopt;
    if (peek() == L'e' || peek() == L'E') {
        ++at;
        const bool negativeExponent = peek() == L'-';
        if (peek() == L'-' || peek() == L'+') ++at;
        if (!isDigit(peek())) return std::nullopt;
        int written = 0;
        for (; isDigit(peek()); ++at) {
            if (written < 100000) written = written * 10 + (peek() - L'0');
        }
        exponent10 += negativeExponent ? -written : written;
    }
    if (at != text.size()) return std::nullopt;
    if (significand == 0) return 0.0f;

    // With an exact power of ten, one multiplication or division rounds the text to a double.
    double value = static_cast<double>(significand);
    if (exponent10 > 400) return std::nullopt;
    if (exponent10 < -400) return std::nullopt;
    value = exponent10 >= 0 ? value * PowerOfTen(exponent10) : value / PowerOfTen(-exponent10);
    const auto single = static_cast<float>(value);
    if (!std::isfinite(single) || single == 0) return std::nullopt;  // beyond a float's range
    return negative ? -single : single;
}
