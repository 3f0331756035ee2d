// Writes the uninstall entry of the system's list of installed programs and "Uninstall.ini".
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

struct PackageScript;
class InstallContext;
class Transaction;

// Whether the install folder held something before setup brought anything into it: it exists
// and is not empty, and no earlier installation under this uninstall name made it (that
// installation's entry, for this same folder, says it found the folder empty or missing). Asked
// before the extraction; the uninstaller's whole-folder option takes the folder only when this
// is false. installFolder ends with a backslash.
bool InstallFolderPreexisting(const PackageScript& script, const std::string& installFolder);

// Every value and the file through the transaction; stops at the first value or file that
// cannot be written and returns its failure (undoing is the caller's). folderPreexisting is
// InstallFolderPreexisting's answer.
Status WriteUninstallInfo(const PackageScript& script, InstallContext& context,
                          Transaction& transaction,
                          const std::vector<std::string>& createdShortcuts, bool folderPreexisting);
