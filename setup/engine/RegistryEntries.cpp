#include "setup/engine/RegistryEntries.h"

#include "setup/package/format/PackageScript.h"
#include "setup/package/format/ValueForms.h"

RegistryEntry RegistryEntryAt(const PackageScript& script, int i) {
    const auto& lines = script.RegistryLines;
    const std::size_t first = static_cast<std::size_t>(i) * kRegistryEntryLines;
    return {lines.at(first), lines.at(first + 1), lines.at(first + 2), lines.at(first + 3),
            lines.at(first + 4)};
}

std::string_view KeyPathBelowRoot(std::string_view keyPath) {
    const auto first = keyPath.find_first_not_of('\\');
    return first == std::string_view::npos ? std::string_view() : keyPath.substr(first);
}

uint32_t DwordData(std::string_view expandedData) {
    return static_cast<uint32_t>(ParseInteger(expandedData));
}
