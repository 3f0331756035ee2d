// Targets that cannot be replaced: what setup offers to do about them before it writes anything.
#pragma once

#include <string>

struct PackageScript;

// The program the uninstaller closes before it removes files (Line::UninstallOption4), which
// setup offers to close when a target cannot be replaced: the line when it is a file name alone,
// or empty when it is blank or holds "\", "/" or ":" (the uninstaller reads the line the same
// way).
std::string ProgramToClose(const PackageScript& script);
