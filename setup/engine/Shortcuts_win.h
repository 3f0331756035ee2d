// Makes the script's shortcuts in the places the user ticked.
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

struct PackageScript;
class InstallContext;
class Transaction;

// Appends the path of every shortcut file made to createdShortcuts, in order, and stops at the
// first failure. The folders made and the shortcut files (an earlier one of the same name
// moved aside) go through the transaction. Line::CreateShortcuts is tested here as well as by
// the caller.
Status CreateShortcuts(const PackageScript& script, InstallContext& context,
                       Transaction& transaction, std::vector<std::string>& createdShortcuts);

// One ".lnk" file through the shell link object; all texts cp1251. The working folder is
// recorded as given. Fails when the shell link object cannot be made.
Status CreateShellLink(const std::string& target, const std::string& linkPath,
                       const std::string& description, const std::string& arguments,
                       const std::string& workingFolder);
