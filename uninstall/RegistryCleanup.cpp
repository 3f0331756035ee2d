/*
 * Lists which registry keys may be removed once empty. The path is split into names; the root, a
 * leading Software and a company name outside the shared branches are checked; the keys run from
 * the full path up to the company key.
 */
#include "uninstall/RegistryCleanup.h"

namespace {

// Empty names are dropped, so doubled, leading or trailing backslashes add nothing.
std::vector<std::u16string_view> Names(std::u16string_view path) {
    std::vector<std::u16string_view> names;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find(u'\\', pos);
        if (end == std::u16string_view::npos) end = path.size();
        // Pushed as a named view, as UninstallPaths.cpp does: one copy of push_back's code.
        const std::u16string_view name = path.substr(pos, end - pos);
        if (end > pos) names.push_back(name);
        // After the last name, end equals size, so pos passes size and the loop ends.
        pos = end + 1;
    }
    return names;
}

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) -> char16_t {
            // Only ASCII A–Z are folded; other letters must match exactly.
            return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsSharedBranch(std::u16string_view name) {
    for (std::u16string_view shared : {u"Microsoft", u"Classes", u"Policies", u"Clients",
                                       u"Wow6432Node", u"RegisteredApplications", u"ODBC"}) {
        if (SameNameIgnoringCase(name, shared)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::u16string> KeysRemovableWhenEmpty(std::string_view rootKey,
                                                   std::u16string_view keyPath) {
    std::vector<std::u16string_view> names = Names(keyPath);
    std::vector<std::u16string> keys;
    if (rootKey != "HKEY_CURRENT_USER" && rootKey != "HKEY_LOCAL_MACHINE") return keys;
    if (names.size() < 2 || !SameNameIgnoringCase(names[0], u"Software")) return keys;
    // Under Wow6432Node, the company name is the third name.
    size_t company = SameNameIgnoringCase(names[1], u"Wow6432Node") ? 2 : 1;
    if (company >= names.size() || IsSharedBranch(names[company])) return keys;
    // Longest path first: Software\<Company>\App\Sub yields the Sub key, then App, then
    // Software\<Company>. Software itself is never listed.
    for (size_t depth = names.size(); depth > company; --depth) {
        std::u16string key;
        for (size_t i = 0; i < depth; ++i) {
            if (i > 0) key += u'\\';
            key += names[i];
        }
        keys.push_back(key);
    }
    return keys;
}
