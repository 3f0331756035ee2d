// What the companion uninstaller reads: the entry in the system's list of installed programs
// and the file "Uninstall.ini" in the install folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "format/UninstallRecord.h"

struct PackageScript;

// The key below HKEY_LOCAL_MACHINE: the system's Uninstall key and Line::UninstallName.
std::string UninstallKeyPath(const PackageScript& script);
// The installed uninstaller, quoted so a folder with blanks cannot be taken for another
// program followed by arguments.
std::string QuotedUninstallString(std::string_view installFolder);

// What "Uninstall.ini" records of this installation. installFolder ends with a backslash;
// option3 is Line::UninstallOption3 after its path macro. A file or registry count that is no
// integer fails.
Result<UninstallRecord> BuildUninstallRecord(const PackageScript& script,
                                             std::string_view installFolder,
                                             std::string_view option3,
                                             const std::vector<std::string>& createdShortcuts);
// The whole text of "Uninstall.ini" for that record.
Result<std::string> BuildUninstallIni(const PackageScript& script, std::string_view installFolder,
                                      std::string_view option3,
                                      const std::vector<std::string>& createdShortcuts);

constexpr std::string_view kUninstallerFileName = "Uninstall.exe";
constexpr std::string_view kUninstallIniFileName = "Uninstall.ini";
