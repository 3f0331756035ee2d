// Pieces of the uninstaller's Russian messages, shared by the reader of "Uninstall.ini", the
// removal plan, the removal and the program's own reports.
#pragma once

#include <string>
#include <string_view>

template <class Char>
std::basic_string<Char> InRussianQuotes(std::basic_string_view<Char> text) {
    std::basic_string<Char> quoted(1, static_cast<Char>(u'«'));
    quoted.append(text);
    quoted += static_cast<Char>(u'»');
    return quoted;
}

// A path or name in Russian quotation marks: «C:\Program Files\Brisomel». The portable code
// speaks UTF-16 as char16_t, the Windows code as wchar_t.
inline std::u16string Quoted(std::u16string_view text) {
    return InRussianQuotes(text);
}
inline std::wstring Quoted(std::wstring_view text) {
    return InRussianQuotes(text);
}
