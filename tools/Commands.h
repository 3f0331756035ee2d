// The packsetup command line: build, inspect, verify.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // refused description, damaged setup file, I/O error
constexpr int kExitUsage = 2;   // wrong command line

// Runs one command; args are UTF-8 and exclude the program name. Messages go to err, a
// description printed by inspect to out.
int RunPacksetup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
