// From a package description to the script and payload of a setup file.
#pragma once

#include <filesystem>
#include <vector>

#include "format/PackageScript.h"
#include "format/ScriptWriter.h"
#include "tools/IniFile.h"

struct PackagePlan {
    PackageScript Script;                // header line 31 scrambled, counts and sizes filled in
    std::vector<PayloadSource> Payload;  // in file-entry order
};

// Reads the description file and every file it names. Relative source and licence paths are
// looked up in payloadDirs in order, or beside the description when payloadDirs is empty.
// Throws DescriptionError naming the description file and line of the first value that
// cannot go into a setup file.
PackagePlan PlanPackage(const std::filesystem::path& description,
                        const std::vector<std::filesystem::path>& payloadDirs);

// Writes the setup file `output`: `stub` with the planned package behind it, the banner ending
// in the digest of the payload bytes as written. Throws PackageWriteError when it cannot, among
// others when a payload file's size is no longer the planned one; the earlier `output`, if
// any, is then left as it was.
SetupFileLayout WritePlannedPackage(PackagePlan plan, const std::filesystem::path& stub,
                                    const std::filesystem::path& output);

// UTF-8 text of a path, for messages and descriptions.
std::string PathToUtf8(const std::filesystem::path& path);
// A path from UTF-8 text, whatever the system's own code page is.
std::filesystem::path PathFromUtf8(const std::string& text);
