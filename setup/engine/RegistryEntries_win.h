// Writes the script's registry values.
#pragma once

#include "common/Result.h"

struct PackageScript;
class InstallContext;
class Transaction;

// Every entry opens (creating) its own key and writes its value, each recorded in the
// transaction first; the first failure is returned (undoing is the caller's).
// Line::WriteRegistry is the caller's test.
Status WriteRegistryEntries(const PackageScript& script, InstallContext& context,
                            Transaction& transaction);
