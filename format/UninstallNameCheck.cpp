#include "format/UninstallNameCheck.h"

#include <string>

#include "format/ValueForms.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool IsSafeUninstallName(std::string_view name) {
    if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\') {
            const std::string_view part = name.substr(start, i - start);
            if (part.empty() || part == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

Status CheckUninstallName(const PackageScript& script) {
    if (!IsFlagOn(script.Header(Line::WriteUninstallInfo))) return {};
    const std::string& name = script.Header(Line::UninstallName);
    if (!IsSafeUninstallName(name)) {
        return Fail("'" + name + "' is not a name for the uninstall entry");
    }
    return {};
}
