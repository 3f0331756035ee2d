/*
 * Checks the uninstall entry's name, and only when the script writes uninstall information.
 */
#include "format/UninstallNameCheck.h"

#include <string>

#include "format/ValueForms.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool IsSafeUninstallName(std::string_view name) {
    if (name.empty() || name == ".." || IsBlank(name.front()) || IsBlank(name.back())) return false;
    for (char c : name) {
        // Bytes from 0x80 up pass: the unsigned cast keeps them from reading as negative and
        // failing the < 0x20 test.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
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
