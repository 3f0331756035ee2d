/*
 * Maps the script's names to layout enums and back by linear search over the tables. The first
 * exact match wins. A value missing from its table yields nullopt, or an empty view from the Text
 * functions.
 */
#include "format/ScriptLayout.h"

std::optional<ShortcutPlace> FindShortcutPlace(std::string_view text) {
    for (const auto& [place, name] : kShortcutPlaces) {
        if (name == text) return place;
    }
    return std::nullopt;
}

std::optional<RegistryRoot> FindRegistryRoot(std::string_view text) {
    for (const auto& [root, name] : kRegistryRoots) {
        if (name == text) return root;
    }
    return std::nullopt;
}

std::optional<RegistryValueType> FindRegistryValueType(std::string_view text) {
    for (const auto& [type, name] : kRegistryValueTypes) {
        if (name == text) return type;
    }
    return std::nullopt;
}

// Returns the cp1251 caption as the script stores it, so it compares equal to the text that
// FindShortcutPlace accepts.
std::string_view ShortcutPlaceText(ShortcutPlace place) {
    for (const auto& [value, name] : kShortcutPlaces) {
        if (value == place) return name;
    }
    return {};
}

std::string_view RegistryRootText(RegistryRoot root) {
    for (const auto& [value, name] : kRegistryRoots) {
        if (value == root) return name;
    }
    return {};
}
