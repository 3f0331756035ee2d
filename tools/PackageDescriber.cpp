#include "tools/PackageDescriber.h"

#include <cstring>
#include <span>

#include "tools/IniFile.h"
#include "tools/PackageFields.h"

namespace {

void AppendValue(std::string& text, const char* key, const std::string& value) {
    text += key;
    text += value.empty() ? " =" : " = " + QuoteIniValue(value);
    text += '\n';
}

void AppendEntries(std::string& text, const char* section, std::span<const EntryField> fields,
                   const std::vector<std::string>& lines,
                   const std::vector<std::string>& sources = {}) {
    for (size_t first = 0; first + fields.size() <= lines.size(); first += fields.size()) {
        text += "\n[";
        text += section;
        text += "]\n";
        for (size_t i = 0; i < fields.size(); ++i) {
            // A file entry's second line is its size, which the source file gives.
            const bool isSource = fields[i].Form == FieldForm::Source;
            AppendValue(text, fields[i].Key,
                        isSource ? sources.at(first / fields.size())
                                 : ToDescriptionValue(fields[i].Form, lines[first + i]));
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
            if (field.Key == nullptr || std::strcmp(field.Section, section) != 0) continue;
            const std::string& line = script.HeaderLines.at(field.Line);
            AppendValue(text, field.Key,
                        field.Form == FieldForm::Licence
                            ? (script.LicenseText.empty() ? std::string() : licencePath)
                            : ToDescriptionValue(field.Form, line));
        }
    }
    AppendEntries(text, "registry", RegistryFields(), script.RegistryLines);
    AppendEntries(text, "shortcut", ShortcutFields(), script.ShortcutLines);
    AppendEntries(text, "file", FileFields(), script.FileLines, sources);
    return text;
}
