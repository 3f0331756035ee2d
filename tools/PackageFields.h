// What each key of a package description means: which script line it fills, in which form
// its value is written in the description, and its default.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

// How a value reads in the description and how it is written into the script.
enum class FieldForm {
    Text,          // any text
    Path,          // text that setup passes through its path macros, so at most 255 bytes
    FullFolder,    // a Path that is blank or names a full path once its macro is expanded
    BareFileName,  // blank, or a file name without any folder
    Flag,          // yes/no, written "1"/"0"
    OnUnlessZero,  // yes/no, written "1"/"0"; the script line is on unless it is "0"
    Colour,        // #RRGGBB, system:<name>, or the script's integer
    Integer,       // signed 32-bit, written in decimal
    Direction,     // vertical/horizontal, written "1"/"0"
    RestartMode,   // normal/forced, written "1"/"0"
    Licence,       // a UTF-8 text file; the script holds the scrambled text
    Count,         // number of entries, computed
    RootKey,       // HKEY_... (HKLM, HKCU, HKCR, HKU, HKCC accepted)
    ValueType,     // String, Binary, DWORD
    Place,         // programs, start_menu, desktop, quick_launch
    FileName,      // path inside the install folder
    Source,        // a payload file of the build machine
    Attributes,    // readonly, hidden, system, archive, normal, or an integer mask
};

struct HeaderField {
    int Line;
    const char* Section;
    const char* Key;  // nullptr for the computed counts
    FieldForm Form;
    // Default description value; "{program}" stands for the program name. nullptr: required.
    const char* Default;
    // A switch that is on by default exactly when this key of the same section has a value.
    const char* OnWhenSet = nullptr;
};

struct EntryField {
    const char* Key;
    FieldForm Form;
    const char* Default;  // nullptr: required, and must not be empty
};

// The 65 header lines in line order.
std::span<const HeaderField> HeaderFields();
// The lines of one registry, shortcut or file entry, in line order.
std::span<const EntryField> RegistryFields();
std::span<const EntryField> ShortcutFields();
std::span<const EntryField> FileFields();

// The single sections, in the order a description lists them.
std::span<const char* const> HeaderSections();

// A value that does not fit its form; the message says why, without the position.
class FormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Description value (UTF-8) to script line (cp1251). Not for Licence, Source and Count,
// which need files or the lists. Throws FormError.
std::string ToScriptLine(FieldForm form, const std::string& value);
// Script line (cp1251) to description value (UTF-8), so that ToScriptLine gives the line
// back. A line that does not fit its form comes back as its plain text.
std::string ToDescriptionValue(FieldForm form, const std::string& line);
