// Placeholder until the loader lands.
#include "LoadPackage_win.h"

#include "SetupError.h"

std::wstring GetTempFolder() {
    return {};
}
std::wstring PackageCopyPath() {
    return {};
}
void LoadPackageFrom(const std::wstring&, PackageScript&, UniqueFile&) {
    throw SetupError("not yet");
}
void LoadPackage(PackageScript& script, UniqueFile& copyLock) {
    LoadPackageFrom({}, script, copyLock);
}
