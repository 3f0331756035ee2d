/*
 * Renders a PackageScript as INI-style description text: a comment line, then one block per header
 * section, then one repeated block per registry, shortcut and file entry. Each value goes through
 * ToDescriptionValue for its field's form. The licence key is the exception and gets licencePath;
 * so is each file's source key, which gets its entry of sources.
 */
#include "tools/PackageDescriber.h"

#include <cstring>
#include <span>

#include "tools/IniFile.h"
#include "tools/PackageFields.h"

namespace {

// An empty value is written as a bare "key =" so it carries no quotes; any other value goes
// through QuoteIniValue.
void AppendValue(std::string& text, const char* key, const std::string& value) {
    text += key;
    text += value.empty() ? " =" : " = " + QuoteIniValue(value);
    text += '\n';
}

// Writes one [section] block per entry index, with keys in the order of fields. sources.at throws
// std::out_of_range when fields hold a Source form and sources has fewer items than entries; the
// empty default is only for entry kinds without one.
template <typename EntryLine>
void AppendEntries(std::string& text, const char* section,
                   std::span<const EntryField<EntryLine>> fields, const PackageScript& script,
                   size_t entries, const std::vector<std::string>& sources = {}) {
    for (size_t entry = 0; entry < entries; ++entry) {
        text += "\n[";
        text += section;
        text += "]\n";
        for (const EntryField<EntryLine>& field : fields) {
            // A file entry's size line comes from its source file, so the source stands there.
            AppendValue(
                text, field.Key,
                field.Form == FieldForm::Source
                    ? sources.at(entry)
                    : ToDescriptionValue(field.Form, std::string(script.Entry(entry, field.Line))));
        }
    }
}

}  // namespace

std::string DescribePackage(const PackageScript& script, const std::string& licencePath,
                            const std::vector<std::string>& sources) {
    std::string text = "; Package description written by packsetup\n";
    for (const char* section : HeaderSections()) {
        text += "\n[";
        text += section;
        text += "]\n";
        for (const HeaderField& field : HeaderFields()) {
            // Count fields have a null Key and are skipped, since their numbers follow from how
            // many repeated blocks are written.
            if (field.Key == nullptr || std::strcmp(field.Section, section) != 0) continue;
            // With empty licence text the licence key is written empty rather than naming a file
            // that would hold nothing.
            AppendValue(text, field.Key,
                        field.Form == FieldForm::Licence
                            ? (script.LicenseText.empty() ? std::string() : licencePath)
                            : ToDescriptionValue(field.Form, script.Header(field.Line)));
        }
    }
    // Entry blocks follow the header in the fixed order registry, shortcut, file.
    AppendEntries(text, kRegistrySection, RegistryFields(), script, script.RegistryEntries());
    AppendEntries(text, kShortcutSection, ShortcutFields(), script, script.ShortcutEntries());
    AppendEntries(text, kFileSection, FileFields(), script, script.FileEntries(), sources);
    return text;
}
