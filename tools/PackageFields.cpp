#include "tools/PackageFields.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/SetupError.h"
#include "setup/package/format/ValueForms.h"

namespace {

using F = FieldForm;

// The defaults are the values of the package that installs the clock, where they suit any
// package; names and folders follow the program name.
constexpr HeaderField kHeaderFields[] = {
    {0, "package", "banner", F::Text, "packsetup"},
    {1, "background", "show", F::Flag, "yes"},
    {2, "background", "gradient", F::OnUnlessZero, "yes"},
    {3, "background", "colour", F::Colour, "#000080"},
    {4, "background", "gradient_start", F::Colour, "#0080FF"},
    {5, "background", "gradient_end", F::Colour, "#00FF00"},
    {6, "heading", "show", F::Flag, "yes"},
    {7, "credits", "show", F::Flag, "yes"},
    {8, "heading", "text", F::Text, "начинаем Ынсталляцию :-)"},
    {9, "credits", "text", F::Text, ""},
    {10, "heading", "font_size", F::Integer, "28"},
    {11, "heading", "font_name", F::Text, "Arial"},
    {12, "heading", "colour", F::Colour, "#00FFFF"},
    {13, "heading", "charset", F::Integer, "204"},
    {14, "heading", "bold", F::Flag, "yes"},
    {15, "heading", "italic", F::Flag, "yes"},
    {16, "heading", "underline", F::Flag, "no"},
    {17, "heading", "strikeout", F::Flag, "no"},
    {18, "credits", "font_size", F::Integer, "10"},
    {19, "credits", "font_name", F::Text, "MS Sans Serif"},
    {20, "credits", "colour", F::Colour, "#FFFFFF"},
    {21, "credits", "charset", F::Integer, "1"},
    {22, "credits", "bold", F::Flag, "no"},
    {23, "credits", "italic", F::Flag, "no"},
    {24, "credits", "underline", F::Flag, "no"},
    {25, "credits", "strikeout", F::Flag, "no"},
    {26, "wizard", "caption", F::Text, "Установка программы {program}"},
    {27, "wizard", "author", F::Text, ""},
    {28, "package", "program_name", F::Text, nullptr},
    {29, "package", "program_group", F::Text, "{program}"},
    {30, "licence", "page", F::Flag, "no", "file"},
    {31, "licence", "file", F::Licence, ""},
    {32, "licence", "font_size", F::Integer, "8"},
    {33, "licence", "font_name", F::Text, "MS Sans Serif"},
    {34, "licence", "colour", F::Colour, "system:windowtext"},
    {35, "licence", "charset", F::Integer, "1"},
    {36, "licence", "bold", F::Flag, "no"},
    {37, "licence", "italic", F::Flag, "no"},
    {38, "licence", "underline", F::Flag, "no"},
    {39, "licence", "strikeout", F::Flag, "no"},
    {40, "start", "run", F::Flag, "no", "program"},
    {41, "start", "program", F::Path, ""},
    {42, "start", "parameters", F::Text, ""},
    {43, "finish", "run", F::Flag, "no", "program"},
    {44, "finish", "program", F::Path, ""},
    {45, "finish", "parameters", F::Text, ""},
    {46, "finish", "offer_run", F::Flag, "no", "run_program"},
    {47, "finish", "run_program", F::Text, ""},
    {48, "background", "gradient_direction", F::Direction, "vertical"},
    {49, "install", "write_registry", F::Flag, "yes"},
    {50, "", nullptr, F::Count, "0"},
    {51, "finish", "offer_readme", F::Flag, "no", "readme"},
    {52, "finish", "readme", F::Text, ""},
    {53, "install", "create_shortcuts", F::Flag, "yes"},
    {54, "", nullptr, F::Count, "0"},
    {55, "uninstall", "name", F::Text, "{program}"},
    {56, "install", "write_uninstall", F::Flag, "yes"},
    {57, "", nullptr, F::Count, "0"},
    {58, "package", "install_folder", F::Path, "%ProgFs%\\{program}"},
    {59, "uninstall", "confirm", F::Flag, "yes"},
    {60, "uninstall", "remove_folder", F::Flag, "no"},
    {61, "uninstall", "user_data_folder", F::FullFolder, " "},
    {62, "uninstall", "close_program", F::BareFileName, " "},
    {63, "finish", "offer_restart", F::Flag, "no"},
    {64, "finish", "restart_mode", F::RestartMode, "normal"},
};
static_assert(std::size(kHeaderFields) == 65);

constexpr const char* kHeaderSections[] = {"package", "wizard",   "background", "heading",
                                           "credits", "licence",  "start",      "finish",
                                           "install", "uninstall"};

constexpr EntryField kRegistryFields[] = {
    {"root", F::RootKey, nullptr}, {"key", F::Text, nullptr},        {"name", F::Text, ""},
    {"data", F::Path, ""},         {"type", F::ValueType, "String"},
};
constexpr EntryField kShortcutFields[] = {
    {"place", F::Place, "programs"}, {"name", F::Text, nullptr},
    {"target", F::Text, nullptr},    {"working_folder", F::Text, "%ProgDr%\\"},
    {"arguments", F::Text, ""},      {"description", F::Text, ""},
};
// The file's name defaults to the source's last component (filled in by the builder).
constexpr EntryField kFileFields[] = {
    {"name", F::FileName, ""},
    {"source", F::Source, nullptr},
    {"attributes", F::Attributes, "archive"},
};

constexpr const char* kRootKeys[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};
struct Alias {
    const char* Short;
    const char* Full;
};
constexpr Alias kRootAliases[] = {
    {"HKCR", "HKEY_CLASSES_ROOT"}, {"HKCU", "HKEY_CURRENT_USER"},   {"HKLM", "HKEY_LOCAL_MACHINE"},
    {"HKU", "HKEY_USERS"},         {"HKCC", "HKEY_CURRENT_CONFIG"},
};
constexpr const char* kValueTypes[] = {"String", "Binary", "DWORD"};
// Description name, then the script's text (UTF-8 here).
constexpr Alias kPlaces[] = {
    {"programs", "Пуск->Программы"},
    {"start_menu", "Пуск"},
    {"desktop", "Рабочий стол"},
    {"quick_launch", "Панель задач"},
};
struct NamedBit {
    const char* Name;
    int32_t Bit;
};
constexpr NamedBit kAttributes[] = {
    {"readonly", 1}, {"hidden", 2}, {"system", 4}, {"archive", 32}, {"normal", 128},
};
// Windows system colour indexes (COLOR_*); 25 has no name.
constexpr const char* kSystemColours[] = {
    "scrollbar",
    "background",
    "activecaption",
    "inactivecaption",
    "menu",
    "window",
    "windowframe",
    "menutext",
    "windowtext",
    "captiontext",
    "activeborder",
    "inactiveborder",
    "appworkspace",
    "highlight",
    "highlighttext",
    "btnface",
    "btnshadow",
    "graytext",
    "btntext",
    "inactivecaptiontext",
    "btnhighlight",
    "3ddkshadow",
    "3dlight",
    "infotext",
    "infobk",
    "",
    "hotlight",
    "gradientactivecaption",
    "gradientinactivecaption",
    "menuhilight",
    "menubar",
};
constexpr int32_t kSystemColourBase = static_cast<int32_t>(0xFF000000u);

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

std::string Quoted(const std::string& value) {
    return "\"" + value + "\"";
}

std::string EncodeText(const std::string& value) {
    std::string line;
    try {
        line = Utf8ToCp1251(value);
    } catch (const SetupError& e) {
        throw FormError(Cp1251ToUtf8(e.what()));
    }
    for (char c : line) {
        if (c == '\x1a') {
            throw FormError("the value holds Ctrl+Z (byte 26), which would end the script");
        }
        if (c == '\0' || c == '\r' || c == '\n') {
            throw FormError("the value holds a NUL, CR or LF, which cannot be in a script line");
        }
    }
    return line;
}

std::string EncodePath(const std::string& value) {
    std::string line = EncodeText(value);
    // Setup cuts a text to 255 characters before it expands a path macro.
    constexpr size_t kPathLimit = 255;
    if (line.size() > kPathLimit) {
        throw FormError("the value is " + std::to_string(line.size()) +
                        " characters long; setup cuts paths to 255");
    }
    return line;
}

bool IsBlankText(const std::string& value) {
    return value.find_first_not_of(" \t") == std::string::npos;
}

// The uninstaller removes this folder, so it must be blank (none) or a full path once setup
// has expanded its leading macro.
std::string EncodeFullFolder(const std::string& value) {
    std::string line = EncodePath(value);
    if (IsBlankText(line)) return line;
    static constexpr const char* kMacros[] = {"%PROGFS%", "%WINDIR%", "%SYSDIR%", "%PROGDR%"};
    for (const char* macro : kMacros) {
        if (EqualNoCase(std::string_view(line).substr(0, 8), macro)) return line;
    }
    const bool drive = line.size() >= 3 && std::isalpha(static_cast<unsigned char>(line[0])) &&
                       line[1] == ':' && (line[2] == '\\' || line[2] == '/');
    const bool share = line.rfind("\\\\", 0) == 0;
    if (drive || share) return line;
    throw FormError(Quoted(value) +
                    " is not a full path: begin it with %ProgDr%, %ProgFs%, %WinDir%, %SysDir%, "
                    "a drive such as C:\\ or \\\\server");
}

// The uninstaller closes the running program of this file name before removing files.
std::string EncodeBareFileName(const std::string& value) {
    std::string line = EncodeText(value);
    if (line.find_first_of("\\/:") != std::string::npos) {
        throw FormError(Quoted(value) + " must be a file name alone, without \\, / or :");
    }
    return line;
}

std::string EncodeSwitch(const std::string& value, const char* on, const char* off) {
    if (EqualNoCase(value, on)) return "1";
    if (EqualNoCase(value, off)) return "0";
    throw FormError(Quoted(value) + " is neither " + on + " nor " + off);
}

std::string EncodeFlag(const std::string& value) {
    static constexpr const char* kOn[] = {"yes", "true", "on", "1"};
    static constexpr const char* kOff[] = {"no", "false", "off", "0"};
    for (const char* word : kOn) {
        if (EqualNoCase(value, word)) return "1";
    }
    for (const char* word : kOff) {
        if (EqualNoCase(value, word)) return "0";
    }
    throw FormError(Quoted(value) + " is neither yes nor no");
}

std::string EncodeInteger(const std::string& value) {
    int32_t number = 0;
    if (!TryParseInteger(value, number)) {
        throw FormError(Quoted(value) + " is not a 32-bit integer");
    }
    return std::to_string(number);
}

bool ParseHexDigits(std::string_view digits, int32_t& value) {
    if (digits.size() != 6) return false;
    value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    return true;
}

std::string EncodeColour(const std::string& value) {
    const auto fail = [&]() -> std::string {
        throw FormError(Quoted(value) +
                        " is not a colour: write #RRGGBB, system:<name> or an integer");
    };
    if (!value.empty() && value.front() == '#') {
        int32_t rgb = 0;
        if (!ParseHexDigits(std::string_view(value).substr(1), rgb)) return fail();
        const int32_t red = (rgb >> 16) & 0xff, green = (rgb >> 8) & 0xff, blue = rgb & 0xff;
        return std::to_string(red | green << 8 | blue << 16);
    }
    constexpr std::string_view kSystem = "system:";
    if (EqualNoCase(std::string_view(value).substr(0, kSystem.size()), kSystem)) {
        const std::string name = Lower(std::string_view(value).substr(kSystem.size()));
        for (size_t index = 0; index < std::size(kSystemColours); ++index) {
            if (!name.empty() && name == kSystemColours[index]) {
                return std::to_string(kSystemColourBase + static_cast<int32_t>(index));
            }
        }
        int32_t index = 0;
        if (TryParseInteger(name, index) && index >= 0 && index <= 255) {
            return std::to_string(kSystemColourBase + index);
        }
        return fail();
    }
    int32_t number = 0;
    if (!TryParseInteger(value, number)) return fail();
    return std::to_string(number);
}

std::string DescribeColour(const std::string& line) {
    int32_t number = 0;
    if (!TryParseInteger(line, number)) return Cp1251ToUtf8(line);
    if (number >= 0 && number <= 0xFFFFFF) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", number & 0xff, (number >> 8) & 0xff,
                      (number >> 16) & 0xff);
        return text;
    }
    if (number < 0 && (static_cast<uint32_t>(number) & 0xFFFFFF00u) == 0xFF000000u) {
        const int32_t index = number & 0xff;
        if (index < static_cast<int32_t>(std::size(kSystemColours)) &&
            *kSystemColours[index] != '\0') {
            return std::string("system:") + kSystemColours[index];
        }
        return "system:" + std::to_string(index);
    }
    return std::to_string(number);
}

std::string EncodeRootKey(const std::string& value) {
    for (const char* root : kRootKeys) {
        if (EqualNoCase(value, root)) return root;
    }
    for (const Alias& alias : kRootAliases) {
        if (EqualNoCase(value, alias.Short)) return alias.Full;
    }
    throw FormError(Quoted(value) +
                    " is not a registry root: write HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, "
                    "HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA, "
                    "HKEY_DYN_DATA or HKLM, HKCU, HKCR, HKU, HKCC");
}

std::string EncodeValueType(const std::string& value) {
    for (const char* type : kValueTypes) {
        if (EqualNoCase(value, type)) return type;
    }
    throw FormError(Quoted(value) + " is not a value type: write String, Binary or DWORD");
}

std::string EncodePlace(const std::string& value) {
    for (const Alias& place : kPlaces) {
        if (EqualNoCase(value, place.Short) || value == place.Full) {
            return Utf8ToCp1251(place.Full);
        }
    }
    throw FormError(Quoted(value) +
                    " is not a shortcut place: write programs, start_menu, desktop or "
                    "quick_launch");
}

std::string DescribePlace(const std::string& line) {
    const std::string text = Cp1251ToUtf8(line);
    for (const Alias& place : kPlaces) {
        if (text == place.Full) return place.Short;
    }
    return text;
}

std::string EncodeAttributes(const std::string& value) {
    int32_t number = 0;
    if (TryParseInteger(value, number)) {
        if (number < 0) throw FormError(Quoted(value) + " is not an attribute mask");
        return std::to_string(number);
    }
    int32_t mask = 0;
    size_t start = 0;
    while (start < value.size()) {
        const size_t end = value.find_first_of(", \t", start);
        const std::string word = value.substr(start, end - start);
        start = end == std::string::npos ? value.size() : end + 1;
        if (word.empty()) continue;
        bool known = false;
        for (const NamedBit& attribute : kAttributes) {
            if (EqualNoCase(word, attribute.Name)) {
                mask |= attribute.Bit;
                known = true;
            }
        }
        if (!known) {
            throw FormError(Quoted(word) +
                            " is not a file attribute: write readonly, hidden, system, archive, "
                            "normal or an integer mask");
        }
    }
    if (mask == 0) throw FormError("no file attributes given");
    return std::to_string(mask);
}

std::string DescribeAttributes(const std::string& line) {
    int32_t number = 0;
    if (!TryParseInteger(line, number)) return Cp1251ToUtf8(line);
    std::string names;
    int32_t left = number;
    for (const NamedBit& attribute : kAttributes) {
        if (number & attribute.Bit) {
            names += names.empty() ? "" : ", ";
            names += attribute.Name;
            left &= ~attribute.Bit;
        }
    }
    return names.empty() || left != 0 ? std::to_string(number) : names;
}

std::string DescribeInteger(const std::string& line) {
    int32_t number = 0;
    return TryParseInteger(line, number) ? std::to_string(number) : Cp1251ToUtf8(line);
}

}  // namespace

std::span<const HeaderField> HeaderFields() {
    return kHeaderFields;
}
std::span<const EntryField> RegistryFields() {
    return kRegistryFields;
}
std::span<const EntryField> ShortcutFields() {
    return kShortcutFields;
}
std::span<const EntryField> FileFields() {
    return kFileFields;
}
std::span<const char* const> HeaderSections() {
    return kHeaderSections;
}

std::string ToScriptLine(FieldForm form, const std::string& value) {
    switch (form) {
        case F::Text:
        case F::FileName:
            return EncodeText(value);
        case F::Path:
            return EncodePath(value);
        case F::FullFolder:
            return EncodeFullFolder(value);
        case F::BareFileName:
            return EncodeBareFileName(value);
        case F::Flag:
        case F::OnUnlessZero:
            return EncodeFlag(value);
        case F::Colour:
            return EncodeColour(value);
        case F::Integer:
        case F::Count:
            return EncodeInteger(value);
        case F::Direction:
            return EncodeSwitch(value, "vertical", "horizontal");
        case F::RestartMode:
            return EncodeSwitch(value, "normal", "forced");
        case F::RootKey:
            return EncodeRootKey(value);
        case F::ValueType:
            return EncodeValueType(value);
        case F::Place:
            return EncodePlace(value);
        case F::Attributes:
            return EncodeAttributes(value);
        case F::Licence:
        case F::Source:
            break;
    }
    throw FormError("has no script line of its own");
}

std::string ToDescriptionValue(FieldForm form, const std::string& line) {
    switch (form) {
        case F::Flag:
            return IsFlagOn(line) ? "yes" : "no";
        case F::OnUnlessZero:
            return IsOnUnlessZero(line) ? "yes" : "no";
        case F::Colour:
            return DescribeColour(line);
        case F::Integer:
        case F::Count:
            return DescribeInteger(line);
        case F::Direction:
            return IsFlagOn(line) ? "vertical" : "horizontal";
        case F::RestartMode:
            return IsFlagOn(line) ? "normal" : "forced";
        case F::Place:
            return DescribePlace(line);
        case F::Attributes:
            return DescribeAttributes(line);
        default:
            return Cp1251ToUtf8(line);
    }
}
