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
// The text of "Uninstall.ini" for that record, handed to sink a piece at a time: the full
// paths of the installed files are never all in memory at once. A count that is no integer
// fails; a sink that stops the writing makes the result false.
Result<bool> WriteUninstallIni(const PackageScript& script, std::string_view installFolder,
                               std::string_view option3,
                               const std::vector<std::string>& createdShortcuts, RecordSink& sink);
// The whole text at once.
Result<std::string> BuildUninstallIni(const PackageScript& script, std::string_view installFolder,
                                      std::string_view option3,
                                      const std::vector<std::string>& createdShortcuts);

constexpr std::string_view kUninstallerFileName = "Uninstall.exe";
constexpr std::string_view kUninstallIniFileName = "Uninstall.ini";
