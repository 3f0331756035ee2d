// What every line of the script means: the 65 header lines by name, the lines of a registry,
// shortcut and file entry, and the script's names for shortcut places, root keys and value
// types, with the file attributes setup sets. Every reader and writer of the script addresses
// it through these names; a number such as 57 appears nowhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "format/Cp1251.h"

// The header lines, in script order: Line::FileCount is header line 57.
enum class Line : uint8_t {
    Banner,               //  0 text, stored and never examined by setup
    ShowBackground,       //  1 flag: the background window is shown
    BackgroundGradient,   //  2 on unless "0": gradient; "0": the plain colour of line 3
    BackgroundColor,      //  3 colour
    GradientFirstColor,   //  4 colour, top or left
    GradientSecondColor,  //  5 colour, bottom or right
    ShowLabel1,           //  6 flag
    ShowLabel2,           //  7 flag
    Label1Text,           //  8 text
    Label2Text,           //  9 text
    Label1FontSize,       // 10 to 17: Label1's font block
    Label1FontName,
    Label1Color,
    Label1Charset,
    Label1Bold,
    Label1Italic,
    Label1Underline,
    Label1StrikeOut,
    Label2FontSize,  // 18 to 25: Label2's font block
    Label2FontName,
    Label2Color,
    Label2Charset,
    Label2Bold,
    Label2Italic,
    Label2Underline,
    Label2StrikeOut,
    WizardCaption,    // 26 text
    AuthorText,       // 27 text, shown with a blank appended
    ProgramName,      // 28 text
    ProgramGroup,     // 29 text: the default folder under the Start menu's Programs
    ShowLicense,      // 30 flag: the licence page is in the page flow
    LicenseText,      // 31 scrambled text
    LicenseFontSize,  // 32 to 39: the licence text's font block
    LicenseFontName,
    LicenseColor,
    LicenseCharset,
    LicenseBold,
    LicenseItalic,
    LicenseUnderline,
    LicenseStrikeOut,
    RunAtStart,        // 40 flag
    StartProgram,      // 41 path
    StartParameters,   // 42 text
    RunAtFinish,       // 43 flag
    FinishProgram,     // 44 path
    FinishParameters,  // 45 text
    OfferRunCheck,  // 46 flag: "Запустить установленное приложение" on the last page
    RunCheckProgram,     // 47 path relative to the install folder
    VerticalGradient,    // 48 flag: top to bottom; otherwise left to right
    WriteRegistry,       // 49 flag
    RegistryCount,       // 50 integer: the registry entries
    OfferReadmeCheck,    // 51 flag: "Посмотреть Readme" on the last page
    ReadmeFile,          // 52 path relative to the install folder
    CreateShortcuts,     // 53 flag; also puts the shortcuts page into the page flow
    ShortcutCount,       // 54 integer: the shortcut entries
    UninstallName,       // 55 text: the uninstall entry's key and display name
    WriteUninstallInfo,  // 56 flag
    FileCount,           // 57 integer: the file entries, and the progress total
    InstallFolder,       // 58 path: the folder page starts with its expansion
    UninstallOption1,    // 59 to 62: copied into Uninstall.ini for the uninstaller, 61 with
    UninstallOption2,    //           its path macro expanded
    UninstallOption3,
    UninstallOption4,
    OfferRestart,  // 63 flag
    RestartMode,   // 64 "1": an ordinary restart; anything else a forced one
};

inline constexpr int kHeaderLineCount = 65;
static_assert(static_cast<int>(Line::RestartMode) + 1 == kHeaderLineCount);

constexpr int LineNumber(Line line) {
    return static_cast<int>(line);
}

// A font block is eight header lines in this order, from its size line: Label1FontSize,
// Label2FontSize and LicenseFontSize each begin one.
enum class FontLine : uint8_t { Size, Name, Color, Charset, Bold, Italic, Underline, StrikeOut };
inline constexpr int kFontBlockLines = 8;

constexpr Line FontBlockLine(Line sizeLine, FontLine part) {
    return static_cast<Line>(LineNumber(sizeLine) + static_cast<int>(part));
}

// The lines of one entry, in order; entry k of a list starts at item k x (lines per entry).
enum class RegistryLine : uint8_t { RootKey, KeyPath, ValueName, ValueData, ValueType };
inline constexpr int kRegistryEntryLines = 5;
enum class ShortcutLine : uint8_t {
    Place,
    LinkName,
    Target,
    WorkingFolder,
    Arguments,
    Description
};
inline constexpr int kShortcutEntryLines = 6;
enum class FileLine : uint8_t { FileName, FileSize, FileAttributes };
inline constexpr int kFileEntryLines = 3;

// Where a shortcut goes. The script names a place by the caption of the wizard's check box for
// it, compared exactly (case and blanks matter).
enum class ShortcutPlace : uint8_t { Programs, StartMenu, Desktop, Taskbar };
struct ShortcutPlaceName {
    ShortcutPlace Place;
    std::string_view Text;  // cp1251
};
// In the order the wizard matches them against its check boxes.
inline constexpr ShortcutPlaceName kShortcutPlaces[] = {
    {ShortcutPlace::Programs, "Пуск->Программы"_cp1251},
    {ShortcutPlace::StartMenu, "Пуск"_cp1251},
    {ShortcutPlace::Desktop, "Рабочий стол"_cp1251},
    {ShortcutPlace::Taskbar, "Панель задач"_cp1251},
};

// The registry roots by the names the script gives them, compared exactly.
enum class RegistryRoot : uint8_t {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};
struct RegistryRootName {
    RegistryRoot Root;
    std::string_view Text;
};
inline constexpr RegistryRootName kRegistryRoots[] = {
    {RegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {RegistryRoot::Users, "HKEY_USERS"},
    {RegistryRoot::PerformanceData, "HKEY_PERFORMANCE_DATA"},
    {RegistryRoot::CurrentConfig, "HKEY_CURRENT_CONFIG"},
    {RegistryRoot::DynData, "HKEY_DYN_DATA"},
};

enum class RegistryValueType : uint8_t { String, Binary, Dword };
struct RegistryValueTypeName {
    RegistryValueType Type;
    std::string_view Text;
};
inline constexpr RegistryValueTypeName kRegistryValueTypes[] = {
    {RegistryValueType::String, "String"},
    {RegistryValueType::Binary, "Binary"},
    {RegistryValueType::Dword, "DWORD"},
};

// The attribute bits a file entry's FileAttributes may set (the Windows values).
struct FileAttributeName {
    std::string_view Name;
    uint32_t Bit;
};
inline constexpr FileAttributeName kFileAttributes[] = {
    {"readonly", 0x01}, {"hidden", 0x02}, {"system", 0x04}, {"archive", 0x20}, {"normal", 0x80},
};

// Exact, case-sensitive lookups: "hkey_local_machine", "string" or "Пуск " name nothing.
std::optional<ShortcutPlace> FindShortcutPlace(std::string_view text);
std::optional<RegistryRoot> FindRegistryRoot(std::string_view text);
std::optional<RegistryValueType> FindRegistryValueType(std::string_view text);
std::string_view ShortcutPlaceText(ShortcutPlace place);
std::string_view RegistryRootText(RegistryRoot root);
