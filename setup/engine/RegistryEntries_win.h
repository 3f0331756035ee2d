// Writes the script's registry values.
#pragma once

#include "common/Result.h"

struct PackageScript;
class InstallContext;

// Every entry opens (creating) its own key and writes its value; the first failure is returned
// and leaves the earlier values in place. Line::WriteRegistry is the caller's test.
Status WriteRegistryEntries(const PackageScript& script, InstallContext& context);
