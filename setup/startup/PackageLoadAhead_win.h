// The package's load, begun on a thread of its own as soon as the splash shows, so that the
// copy and its check use the time the splash stays up anyway; the load timer's tick takes the
// result, waiting for whatever is left of the load.
#pragma once

#include <optional>

#include "common/Result.h"
#include "common/Unique.h"
#include "format/PackageScript.h"
#include "setup/engine/PackageCopy_win.h"

class PackageLoadAhead {
public:
    // Starts the load; when no thread can be made, Finish loads on the caller's thread.
    PackageLoadAhead();
    PackageLoadAhead(const PackageLoadAhead&) = delete;
    PackageLoadAhead& operator=(const PackageLoadAhead&) = delete;
    // Waits for a load still running: a setup ended during the splash leaves no thread writing
    // the copy behind it.
    ~PackageLoadAhead();

    // The load's outcome (LoadPackage), its script moved into script. Once only.
    Result<PackageCopy> Finish(PackageScript& script);

private:
    static DWORD WINAPI Load(void* self);

    PackageScript script_;
    std::optional<Result<PackageCopy>> loaded_;
    UniqueHandle thread_;
};
