/*
 * Runs LoadPackage on a separate thread into script_ and loaded_. Finish hands both over after
 * joining that thread, or loads on the caller's thread when no thread was started.
 */
#include "setup/startup/PackageLoadAhead_win.h"

#include <windows.h>

#include <utility>

#include "setup/startup/LoadPackage_win.h"

PackageLoadAhead::PackageLoadAhead()
    : thread_(::CreateThread(nullptr, 0, &PackageLoadAhead::Load, this, 0, nullptr)) {}

PackageLoadAhead::~PackageLoadAhead() {
    if (thread_) ::WaitForSingleObject(thread_.Get(), INFINITE);
}

DWORD WINAPI PackageLoadAhead::Load(void* self) {
    auto* load = static_cast<PackageLoadAhead*>(self);
    load->loaded_.emplace(LoadPackage(load->script_));
    return 0;
}

Result<PackageCopy> PackageLoadAhead::Finish(PackageScript& script) {
    if (thread_) {
        // The end of the thread also makes everything it wrote visible here.
        ::WaitForSingleObject(thread_.Get(), INFINITE);
        thread_.Reset();
    } else if (!loaded_) {
        // Reached only when CreateThread failed, so the load runs here instead.
        loaded_.emplace(LoadPackage(script_));
    }
    script = std::move(script_);
    return std::move(*loaded_);
}
