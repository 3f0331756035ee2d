// What each key of a package description means: which script line it fills (by the names of
// ScriptLayout.h), in which form its value is written in the description, and its default.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "format/ScriptLayout.h"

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
    ::Line Line;
    const char* Section;
    const char* Key;  // nullptr for the computed counts
    FieldForm Form;
    // Default description value; "{program}" stands for the program name. nullptr: required.
    const char* Default;
    // A switch that is on by default exactly when this key of the same section has a value.
    const char* OnWhenSet = nullptr;
};

// A key of a [registry], [shortcut] or [file] section and the line of the entry it fills
// (EntryLine is RegistryLine, ShortcutLine or FileLine).
template <typename EntryLine>
struct EntryField {
    EntryLine Line;
    const char* Key;
    FieldForm Form;
    const char* Default;  // nullptr: required, and must not be empty
};
using RegistryField = EntryField<RegistryLine>;
using ShortcutField = EntryField<ShortcutLine>;
using FileField = EntryField<FileLine>;

// Every header line once, in line order: HeaderFields()[LineNumber(line)] fills `line`.
std::span<const HeaderField> HeaderFields();
const HeaderField& HeaderFieldOf(Line line);
// Every line of one registry, shortcut or file entry once, in line order.
std::span<const RegistryField> RegistryFields();
std::span<const ShortcutField> ShortcutFields();
std::span<const FileField> FileFields();

// The single sections, in the order a description lists them.
std::span<const char* const> HeaderSections();
// The sections that repeat, one for each entry.
inline constexpr const char* kRegistrySection = "registry";
inline constexpr const char* kShortcutSection = "shortcut";
inline constexpr const char* kFileSection = "file";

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
