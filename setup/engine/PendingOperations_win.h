// Takes the installation's targets off the file operations left for the next restart.
#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

class Transaction;

// From both lists of the Session Manager: every operation that would delete or move away one of
// targets (full cp1251 paths) or a folder holding one, or replace one. The lists' earlier data
// is recorded in the transaction, so an undone installation leaves them as they were.
Status ClearRestartOperationsOn(const std::vector<std::string>& targets, Transaction& transaction);
