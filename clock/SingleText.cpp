#include "clock/SingleText.h"

#include <charconv>
#include <cmath>

std::wstring FormatSingle(float value, wchar_t decimalSeparator) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::wstring text;
    for (const char* p = buffer; p != result.ptr; ++p) {
        text += *p == '.' ? decimalSeparator : *p == 'e' ? L'E' : static_cast<wchar_t>(*p);
    }
    return text;
}

std::optional<float> ParseSingle(std::wstring_view text, wchar_t decimalSeparator) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == L'+') text.remove_prefix(1);
    std::string narrow;
    for (wchar_t c : text) {
        if (c == decimalSeparator) {
            narrow += '.';
        } else if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'e' || c == L'E') {
            narrow += static_cast<char>(c);
        } else {
            return std::nullopt;
        }
    }
    if (narrow.empty()) return std::nullopt;
    float value = 0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (result.ec != std::errc() || result.ptr != narrow.data() + narrow.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
