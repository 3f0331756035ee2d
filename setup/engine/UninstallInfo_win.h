// Writes the uninstall entry of the system's list of installed programs and "Uninstall.ini".
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

struct PackageScript;
class InstallContext;
class Transaction;

// Every value and the file through the transaction; stops at the first value or file that
// cannot be written and returns its failure (undoing is the caller's).
Status WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                          Transaction& transaction,
                          const std::vector<std::string>& createdShortcuts);
