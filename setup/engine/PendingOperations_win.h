// Takes the installation's targets off the file operations left for the next restart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "setup/engine/PayloadNames.h"

class Transaction;

// From both lists of the Session Manager: every operation that would delete or move away one of
// the targets (folder, ending with "\", followed by each of names) or a folder holding one, or
// replace one. The lists' earlier data is recorded in the transaction, so an undone
// installation leaves them as they were.
Status ClearRestartOperationsOn(std::string_view folder, const PayloadNames& names,
                                Transaction& transaction);
