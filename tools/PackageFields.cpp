/*
 * Ties each key of a package description to a script line, a value form and a default, and
 * converts values both ways between UTF-8 description words and cp1251 script lines. Compile-time
 * checks make each table list every line of its part of the script in line order, so a field's
 * index is its line number. ToScriptLine dispatches on the form to an Encode helper that validates
 * and throws FormError. ToDescriptionValue dispatches to a Describe helper that falls back to the
 * line's plain text when it does not fit. The root alias, place name and system colour tables
 * serve both directions.
 */
#include "tools/PackageFields.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "format/Cp1251.h"
#include "format/ValueForms.h"

namespace {

using F = FieldForm;

// The defaults are the values of the package that installs the clock, where they suit any
// package; names and folders follow the program name.
constexpr HeaderField kHeaderFields[] = {
    {Line::Banner, "package", "banner", F::Text, "packsetup"},
    {Line::ShowBackground, "background", "show", F::Flag, "yes"},
    {Line::BackgroundGradient, "background", "gradient", F::OnUnlessZero, "yes"},
    {Line::BackgroundColor, "background", "colour", F::Colour, "#000080"},
    {Line::GradientFirstColor, "background", "gradient_start", F::Colour, "#0080FF"},
    {Line::GradientSecondColor, "background", "gradient_end", F::Colour, "#00FF00"},
    {Line::ShowLabel1, "heading", "show", F::Flag, "yes"},
    {Line::ShowLabel2, "credits", "show", F::Flag, "yes"},
    {Line::Label1Text, "heading", "text", F::Text, "начинаем Ынсталляцию :-)"},
    {Line::Label2Text, "credits", "text", F::Text, ""},
    {Line::Label1FontSize, "heading", "font_size", F::Integer, "28"},
    {Line::Label1FontName, "heading", "font_name", F::Text, "Arial"},
    {Line::Label1Color, "heading", "colour", F::Colour, "#00FFFF"},
    {Line::Label1Charset, "heading", "charset", F::Integer, "204"},
    {Line::Label1Bold, "heading", "bold", F::Flag, "yes"},
    {Line::Label1Italic, "heading", "italic", F::Flag, "yes"},
    {Line::Label1Underline, "heading", "underline", F::Flag, "no"},
    {Line::Label1StrikeOut, "heading", "strikeout", F::Flag, "no"},
    {Line::Label2FontSize, "credits", "font_size", F::Integer, "10"},
    {Line::Label2FontName, "credits", "font_name", F::Text, "MS Sans Serif"},
    {Line::Label2Color, "credits", "colour", F::Colour, "#FFFFFF"},
    {Line::Label2Charset, "credits", "charset", F::Integer, "1"},
    {Line::Label2Bold, "credits", "bold", F::Flag, "no"},
    {Line::Label2Italic, "credits", "italic", F::Flag, "no"},
    {Line::Label2Underline, "credits", "underline", F::Flag, "no"},
    {Line::Label2StrikeOut, "credits", "strikeout", F::Flag, "no"},
    {Line::WizardCaption, "wizard", "caption", F::Text, "Установка программы {program}"},
    {Line::AuthorText, "wizard", "author", F::Text, ""},
    {Line::ProgramName, "package", "program_name", F::Text, nullptr},
    {Line::ProgramGroup, "package", "program_group", F::Text, "{program}"},
    {Line::ShowLicense, "licence", "page", F::Flag, "no", "file"},
    {Line::LicenseText, "licence", "file", F::Licence, ""},
    {Line::LicenseFontSize, "licence", "font_size", F::Integer, "8"},
    {Line::LicenseFontName, "licence", "font_name", F::Text, "MS Sans Serif"},
    {Line::LicenseColor, "licence", "colour", F::Colour, "system:windowtext"},
    {Line::LicenseCharset, "licence", "charset", F::Integer, "1"},
    {Line::LicenseBold, "licence", "bold", F::Flag, "no"},
    {Line::LicenseItalic, "licence", "italic", F::Flag, "no"},
    {Line::LicenseUnderline, "licence", "underline", F::Flag, "no"},
    {Line::LicenseStrikeOut, "licence", "strikeout", F::Flag, "no"},
    {Line::RunAtStart, "start", "run", F::Flag, "no", "program"},
    {Line::StartProgram, "start", "program", F::Path, ""},
    {Line::StartParameters, "start", "parameters", F::Text, ""},
    {Line::RunAtFinish, "finish", "run", F::Flag, "no", "program"},
    {Line::FinishProgram, "finish", "program", F::Path, ""},
    {Line::FinishParameters, "finish", "parameters", F::Text, ""},
    {Line::OfferRunCheck, "finish", "offer_run", F::Flag, "no", "run_program"},
    {Line::RunCheckProgram, "finish", "run_program", F::Text, ""},
    {Line::VerticalGradient, "background", "gradient_direction", F::Direction, "vertical"},
    {Line::WriteRegistry, "install", "write_registry", F::Flag, "yes"},
    {Line::RegistryCount, "", nullptr, F::Count, "0"},
    {Line::OfferReadmeCheck, "finish", "offer_readme", F::Flag, "no", "readme"},
    {Line::ReadmeFile, "finish", "readme", F::Text, ""},
    {Line::CreateShortcuts, "install", "create_shortcuts", F::Flag, "yes"},
    {Line::ShortcutCount, "", nullptr, F::Count, "0"},
    {Line::UninstallName, "uninstall", "name", F::Text, "{program}"},
    {Line::WriteUninstallInfo, "install", "write_uninstall", F::Flag, "yes"},
    {Line::FileCount, "", nullptr, F::Count, "0"},
    {Line::InstallFolder, "package", "install_folder", F::Path, "%ProgFs%\\{program}"},
    {Line::UninstallOption1, "uninstall", "confirm", F::Flag, "yes"},
    {Line::UninstallOption2, "uninstall", "remove_folder", F::Flag, "no"},
    {Line::UninstallOption3, "uninstall", "user_data_folder", F::FullFolder, " "},
    {Line::UninstallOption4, "uninstall", "close_program", F::BareFileName, " "},
    {Line::OfferRestart, "finish", "offer_restart", F::Flag, "no"},
    {Line::RestartMode, "finish", "restart_mode", F::RestartMode, "normal"},
};

// Field i fills line i of its part of the script, and every line has its field: the builder
// and the describer rely on it, and a line added to the script's layout stops the build here.
template <typename Field, size_t Count>
constexpr bool CoversEveryLineInOrder(const Field (&fields)[Count], int lineCount) {
    // A count mismatch catches a line added to the layout without a field, or a field left over
    // after a line is removed.
    if (static_cast<int>(Count) != lineCount) return false;
    for (size_t i = 0; i < Count; ++i) {
        // Field i must name line i, so a swapped or duplicated entry fails here too.
        if (static_cast<size_t>(fields[i].Line) != i) return false;
    }
    return true;
}
static_assert(CoversEveryLineInOrder(kHeaderFields, kHeaderLineCount),
              "every header line needs exactly one field, in line order");

// A header key whose Section is missing from this list is never written by DescribePackage, which
// walks these names and picks matching fields.
constexpr const char* kHeaderSections[] = {"package", "wizard",   "background", "heading",
                                           "credits", "licence",  "start",      "finish",
                                           "install", "uninstall"};

// A null default marks a key each registry entry must give; the empty defaults let name and data
// be left out.
constexpr RegistryField kRegistryFields[] = {
    {RegistryLine::RootKey, "root", F::RootKey, nullptr},
    {RegistryLine::KeyPath, "key", F::Text, nullptr},
    {RegistryLine::ValueName, "name", F::Text, ""},
    {RegistryLine::ValueData, "data", F::Path, ""},
    {RegistryLine::ValueType, "type", F::ValueType, "String"},
};
constexpr ShortcutField kShortcutFields[] = {
    {ShortcutLine::Place, "place", F::Place, "programs"},
    {ShortcutLine::LinkName, "name", F::Text, nullptr},
    {ShortcutLine::Target, "target", F::Text, nullptr},
    {ShortcutLine::WorkingFolder, "working_folder", F::Text, "%ProgDr%\\"},
    {ShortcutLine::Arguments, "arguments", F::Text, ""},
    {ShortcutLine::Description, "description", F::Text, ""},
};
// The file's name defaults to the source's last component (filled in by the builder); the
// source file gives the size line.
constexpr FileField kFileFields[] = {
    {FileLine::FileName, "name", F::FileName, ""},
    {FileLine::FileSize, "source", F::Source, nullptr},
    {FileLine::FileAttributes, "attributes", F::Attributes, "archive"},
};
// These three checks keep EntryField lists index-aligned with script.Entry(entry, line) as read by
// the describer.
static_assert(CoversEveryLineInOrder(kRegistryFields, kRegistryEntryLines),
              "every registry entry line needs exactly one field, in line order");
static_assert(CoversEveryLineInOrder(kShortcutFields, kShortcutEntryLines),
              "every shortcut entry line needs exactly one field, in line order");
static_assert(CoversEveryLineInOrder(kFileFields, kFileEntryLines),
              "every file entry line needs exactly one field, in line order");

// Short names a description may give for a root; the script always holds the full name.
struct RootAlias {
    const char* Short;
    RegistryRoot Root;
};
// EncodeRootKey checks these only after the full names fail, and writes the full text of the
// matched root, so "hklm" and "HKEY_LOCAL_MACHINE" end in the same line.
constexpr RootAlias kRootAliases[] = {
    {"HKCR", RegistryRoot::ClassesRoot},   {"HKCU", RegistryRoot::CurrentUser},
    {"HKLM", RegistryRoot::LocalMachine},  {"HKU", RegistryRoot::Users},
    {"HKCC", RegistryRoot::CurrentConfig},
};
// The description's names for the shortcut places.
struct PlaceName {
    const char* Name;
    ShortcutPlace Place;
};
// Each place maps to exactly one name here, so DescribePlace can turn a script place back into a
// single description word.
constexpr PlaceName kPlaceNames[] = {
    {"programs", ShortcutPlace::Programs},
    {"start_menu", ShortcutPlace::StartMenu},
    {"desktop", ShortcutPlace::Desktop},
    {"quick_launch", ShortcutPlace::Taskbar},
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
// A system colour is written as this base plus its index: base is -16777216 as int32, so
// "windowtext" (index 8) becomes -16777208.
constexpr int32_t kSystemColourBase = static_cast<int32_t>(0xFF000000u);

// The cast to unsigned char keeps std::tolower defined for bytes above 127, such as UTF-8 or
// cp1251 letters; those bytes are not folded under the default C locale.
std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Case-insensitive only for ASCII letters; used for every keyword match in this file.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

std::string Quoted(const std::string& value) {
    return "\"" + value + "\"";
}

// Checks run on the cp1251 bytes after conversion, because those are what the script holds; a
// conversion failure passes its message through Cp1251ToUtf8 before throwing. Ctrl+Z, NUL, CR and
// LF are refused since the script is read line by line.
std::string EncodeText(const std::string& value) {
    const Result<std::string> encoded = Utf8ToCp1251(value);
    if (!encoded) throw FormError(Cp1251ToUtf8(encoded.Error()));
    const std::string& line = *encoded;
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
    // The limit counts cp1251 bytes, not UTF-8 bytes: 255 Cyrillic letters take 510 bytes in UTF-8
    // yet pass here, one byte each.
    if (line.size() > kPathLimit) {
        throw FormError("the value is " + std::to_string(line.size()) +
                        " characters long; setup cuts paths to 255");
    }
    return line;
}

bool IsBlankText(const std::string& value) {
    // An empty string also counts as blank, since find_first_not_of returns npos.
    return value.find_first_not_of(" \t") == std::string::npos;
}

// The uninstaller removes this folder, so it must be blank (none) or a full path once setup
// has expanded its leading macro.
std::string EncodeFullFolder(const std::string& value) {
    // Blank is allowed and means no folder; the table default for this key is a single space.
    std::string line = EncodePath(value);
    if (IsBlankText(line)) return line;
    static constexpr const char* kMacros[] = {"%PROGFS%", "%WINDIR%", "%SYSDIR%", "%PROGDR%"};
    for (const char* macro : kMacros) {
        // Each macro is 8 characters, so the first 8 are compared case-insensitively; substr on a
        // shorter line returns the whole line and simply fails to match. "%progdr%\Data" passes,
        // as does the macro alone.
        if (EqualNoCase(std::string_view(line).substr(0, 8), macro)) return line;
    }
    // Needs a letter, a colon and a slash: "C:\App" and "c:/App" pass, "C:" and "C:App" do not.
    const bool drive = line.size() >= 3 && std::isalpha(static_cast<unsigned char>(line[0])) &&
                       line[1] == ':' && (line[2] == '\\' || line[2] == '/');
    // A UNC path passes when the line begins with two backslashes.
    const bool share = line.rfind("\\\\", 0) == 0;
    if (drive || share) return line;
    throw FormError(Quoted(value) +
                    " is not a full path: begin it with %ProgDr%, %ProgFs%, %WinDir%, %SysDir%, "
                    "a drive such as C:\\ or \\\\server");
}

// The uninstaller closes the running program of this file name before removing files.
std::string EncodeBareFileName(const std::string& value) {
    std::string line = EncodeText(value);
    // Any backslash, slash or colon means a folder or drive is present; blank text passes,
    // matching the single-space default.
    if (line.find_first_of("\\/:") != std::string::npos) {
        throw FormError(Quoted(value) + " must be a file name alone, without \\, / or :");
    }
    return line;
}

// Case-insensitive: with on "normal" and off "forced", "Forced" gives "0" and anything else
// throws.
std::string EncodeSwitch(const std::string& value, const char* on, const char* off) {
    if (EqualNoCase(value, on)) return "1";
    if (EqualNoCase(value, off)) return "0";
    throw FormError(Quoted(value) + " is neither " + on + " nor " + off);
}

// Only these eight words are accepted, in any case; a number such as "2" throws even though it is
// an integer.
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

// The parsed number is written back in decimal, so the script always gets TryParseInteger's value
// in canonical form rather than the text as typed.
std::string EncodeInteger(const std::string& value) {
    int32_t number = 0;
    if (!TryParseInteger(value, number)) {
        throw FormError(Quoted(value) + " is not a 32-bit integer");
    }
    return std::to_string(number);
}

// Exactly six hex digits are accepted; six digits top out at 0xFFFFFF, so the int32 never
// overflows.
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
    // Declared to return std::string so each branch can write "return fail();" while the lambda
    // always throws.
    const auto fail = [&]() -> std::string {
        throw FormError(Quoted(value) +
                        " is not a colour: write #RRGGBB, system:<name> or an integer");
    };
    if (!value.empty() && value.front() == '#') {
        int32_t rgb = 0;
        if (!ParseHexDigits(std::string_view(value).substr(1), rgb)) return fail();
        // The bytes are swapped so red lands in the low byte: "#0080FF" gives red 0, green 0x80,
        // blue 0xFF, hence 0 | 0x8000 | 0xFF0000 = 16744448.
        const int32_t red = (rgb >> 16) & 0xff, green = (rgb >> 8) & 0xff, blue = rgb & 0xff;
        return std::to_string(red | green << 8 | blue << 16);
    }
    constexpr std::string_view kSystem = "system:";
    // The prefix matches in any case, and the name is lowercased before the table lookup.
    if (EqualNoCase(std::string_view(value).substr(0, kSystem.size()), kSystem)) {
        const std::string name = Lower(std::string_view(value).substr(kSystem.size()));
        for (size_t index = 0; index < std::size(kSystemColours); ++index) {
            // The empty-name check stops a bare "system:" from matching the unnamed slot 25; that
            // index can still be given as "system:25" below.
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
    // Anything else must already be the script's integer and is passed through unchanged.
    int32_t number = 0;
    if (!TryParseInteger(value, number)) return fail();
    return std::to_string(number);
}

// Inverse of EncodeColour, so its output encodes back to the same line: 16744448 gives "#0080FF".
// text holds seven characters and the NUL.
std::string DescribeColour(const std::string& line) {
    int32_t number = 0;
    // A line that is not an integer comes back as its plain text.
    if (!TryParseInteger(line, number)) return Cp1251ToUtf8(line);
    if (number >= 0 && number <= 0xFFFFFF) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", number & 0xff, (number >> 8) & 0xff,
                      (number >> 16) & 0xff);
        return text;
    }
    // Only negatives whose top three bytes are FF are system colours; the low byte is the index.
    // Indexes past the table or at the empty slot become "system:N", which EncodeColour accepts
    // again.
    if (number < 0 && (static_cast<uint32_t>(number) & 0xFFFFFF00u) == 0xFF000000u) {
        const int32_t index = number & 0xff;
        if (index < static_cast<int32_t>(std::size(kSystemColours)) &&
            *kSystemColours[index] != '\0') {
            return std::string("system:") + kSystemColours[index];
        }
        return "system:" + std::to_string(index);
    }
    // Other negative values stay plain integers, which EncodeColour's last branch takes back
    // unchanged.
    return std::to_string(number);
}

std::string EncodeRootKey(const std::string& value) {
    // Full names are returned in the table's spelling, so "hkey_users" is written as the table
    // gives it.
    for (const RegistryRootName& root : kRegistryRoots) {
        if (EqualNoCase(value, root.Text)) return std::string(root.Text);
    }
    for (const RootAlias& alias : kRootAliases) {
        if (EqualNoCase(value, alias.Short)) return std::string(RegistryRootText(alias.Root));
    }
    throw FormError(Quoted(value) +
                    " is not a registry root: write HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, "
                    "HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA, "
                    "HKEY_DYN_DATA or HKLM, HKCU, HKCR, HKU, HKCC");
}

// Matching ignores case, and the line always takes the table's spelling of the type.
std::string EncodeValueType(const std::string& value) {
    for (const RegistryValueTypeName& type : kRegistryValueTypes) {
        if (EqualNoCase(value, type.Text)) return std::string(type.Text);
    }
    throw FormError(Quoted(value) + " is not a value type: write String, Binary or DWORD");
}

std::string EncodePlace(const std::string& value) {
    for (const PlaceName& name : kPlaceNames) {
        const std::string_view text = ShortcutPlaceText(name.Place);
        // Accepts the description name in any case, or the script's own place text given in UTF-8
        // and matched exactly. Either way the cp1251 script text is returned.
        if (EqualNoCase(value, name.Name) || value == Cp1251ToUtf8(text)) return std::string(text);
    }
    throw FormError(Quoted(value) +
                    " is not a shortcut place: write programs, start_menu, desktop or "
                    "quick_launch");
}

std::string DescribePlace(const std::string& line) {
    // A place the script lists but this table does not, or an unknown line, falls through to its
    // plain text.
    if (const std::optional<ShortcutPlace> place = FindShortcutPlace(line)) {
        for (const PlaceName& name : kPlaceNames) {
            if (name.Place == *place) return name.Name;
        }
    }
    return Cp1251ToUtf8(line);
}

std::string EncodeAttributes(const std::string& value) {
    int32_t number = 0;
    // An integer is taken as a raw mask; zero passes here although the word form below refuses an
    // empty mask.
    if (TryParseInteger(value, number)) {
        if (number < 0) throw FormError(Quoted(value) + " is not an attribute mask");
        return std::to_string(number);
    }
    int32_t mask = 0;
    size_t start = 0;
    while (start < value.size()) {
        // Words are split on commas, spaces and tabs, so "hidden, archive" yields two words; the
        // empty words from repeated separators are skipped.
        const size_t end = value.find_first_of(", \t", start);
        const std::string word = value.substr(start, end - start);
        // Without a further separator, end is npos, substr took the rest, and the loop ends.
        start = end == std::string::npos ? value.size() : end + 1;
        if (word.empty()) continue;
        bool known = false;
        for (const FileAttributeName& attribute : kFileAttributes) {
            if (EqualNoCase(word, attribute.Name)) {
                // Each table entry whose name matches adds its bit, so a word repeated twice
                // leaves the mask unchanged.
                mask |= static_cast<int32_t>(attribute.Bit);
                known = true;
            }
        }
        if (!known) {
            throw FormError(Quoted(word) +
                            " is not a file attribute: write readonly, hidden, system, archive, "
                            "normal or an integer mask");
        }
    }
    // Refuses a list of only separators, and names whose bits OR to zero.
    if (mask == 0) throw FormError("no file attributes given");
    return std::to_string(mask);
}

// Names the set bits in table order; a table entry whose Bit is 0 is never named, since number & 0
// is 0.
std::string DescribeAttributes(const std::string& line) {
    int32_t number = 0;
    if (!TryParseInteger(line, number)) return Cp1251ToUtf8(line);
    std::string names;
    int32_t left = number;
    for (const FileAttributeName& attribute : kFileAttributes) {
        const auto bit = static_cast<int32_t>(attribute.Bit);
        if (number & bit) {
            names += names.empty() ? "" : ", ";
            names += attribute.Name;
            left &= ~bit;
        }
    }
    // A mask with no named bits, or any bit the table lacks, is written as its decimal number so
    // no bit is lost.
    return names.empty() || left != 0 ? std::to_string(number) : names;
}

std::string DescribeInteger(const std::string& line) {
    int32_t number = 0;
    // An integer line is rewritten in decimal; any other line comes back as plain text.
    return TryParseInteger(line, number) ? std::to_string(number) : Cp1251ToUtf8(line);
}

}  // namespace

std::span<const HeaderField> HeaderFields() {
    return kHeaderFields;
}
// Indexing by LineNumber is valid only because the static_assert above pins field i to line i.
const HeaderField& HeaderFieldOf(Line line) {
    return kHeaderFields[LineNumber(line)];
}
std::span<const RegistryField> RegistryFields() {
    return kRegistryFields;
}
std::span<const ShortcutField> ShortcutFields() {
    return kShortcutFields;
}
std::span<const FileField> FileFields() {
    return kFileFields;
}
std::span<const char* const> HeaderSections() {
    return kHeaderSections;
}

// Text and FileName share one encoding; Count goes through EncodeInteger like Integer.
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
    // Reached for Licence and Source, which break out of the switch, and for a value outside the
    // enumerators.
    throw FormError("has no script line of its own");
}

// Direction and RestartMode read the line with IsFlagOn, matching EncodeSwitch writing "1" for the
// first word. Every form without a case here, such as Text, Path or RootKey, comes back as the
// line's UTF-8 text.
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
