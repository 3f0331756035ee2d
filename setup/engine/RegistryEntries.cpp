#include "RegistryEntries.h"

#include <utility>

#include "PackageScript.h"
#include "ValueForms.h"

namespace {

constexpr std::pair<std::string_view, RegistryRoot> kRoots[] = {
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
    {"HKEY_USERS", RegistryRoot::Users},
    {"HKEY_PERFORMANCE_DATA", RegistryRoot::PerformanceData},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
    {"HKEY_DYN_DATA", RegistryRoot::DynData},
};

constexpr std::pair<std::string_view, RegistryValueType> kTypes[] = {
    {"String", RegistryValueType::String},
    {"Binary", RegistryValueType::Binary},
    {"DWORD", RegistryValueType::Dword},
};

}  // namespace

std::optional<RegistryRoot> FindRegistryRoot(std::string_view name) {
    for (const auto& [text, root] : kRoots) {
        if (text == name) return root;
    }
    return std::nullopt;
}

std::optional<RegistryValueType> FindRegistryValueType(std::string_view name) {
    for (const auto& [text, type] : kTypes) {
        if (text == name) return type;
    }
    return std::nullopt;
}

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
