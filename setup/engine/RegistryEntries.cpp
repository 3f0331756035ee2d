/*
 * Copies one registry entry's lines out of the script into owned strings, and turns the key path
 * and DWORD data into the forms the registry writes need.
 */
#include "setup/engine/RegistryEntries.h"

#include "format/PackageScript.h"
#include "format/ValueForms.h"

RegistryEntry RegistryEntryAt(const PackageScript& script, int i) {
    const auto entry = static_cast<std::size_t>(i);
    const auto line = [&](RegistryLine name) { return std::string(script.Entry(entry, name)); };
    return {line(RegistryLine::RootKey), line(RegistryLine::KeyPath), line(RegistryLine::ValueName),
            line(RegistryLine::ValueData), line(RegistryLine::ValueType)};
}

std::string_view KeyPathBelowRoot(std::string_view keyPath) {
    // "\\\\Software" gives "Software"; a path of backslashes only gives an empty path.
    const auto first = keyPath.find_first_not_of('\\');
    return first == std::string_view::npos ? std::string_view() : keyPath.substr(first);
}

Result<uint32_t> DwordData(std::string_view expandedData) {
    const Result<int32_t> value = ParseInteger(expandedData);
    if (!value) return Fail(value.Error());
    // The cast keeps the bit pattern, so "-1" is stored as 0xFFFFFFFF.
    return static_cast<uint32_t>(*value);
}
