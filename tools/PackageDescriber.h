// From the script of a setup file back to a package description.
#pragma once

#include <string>
#include <vector>

#include "format/PackageScript.h"

// The description that builds this script again: every header key in full, then the
// registry, shortcut and file entries. licencePath names the licence text file (used only
// when the licence is not empty) and sources the payload file of each file entry, both as
// they are to appear in the description (UTF-8).
std::string DescribePackage(const PackageScript& script, const std::string& licencePath,
                            const std::vector<std::string>& sources);
