// Before extraction writes its first byte: every target that exists must be replaceable.
#pragma once

#include <optional>
#include <string>

struct PackageScript;
class InstallContext;

// The first file entry whose target (folder, ending with "\", followed by its FileName)
// exists and cannot be replaced now: a folder of that name, a read-only file, or a file that is
// open (a running program's own file included). One pass over the entries; nothing is changed.
std::optional<std::string> FindBusyTarget(const PackageScript& script, const std::string& folder);

// Repeats FindBusyTarget and asks the user about each busy target (InstallContext::
// AskAboutBusyTarget), closing the program of ProgramToClose when it runs and the user wants
// it closed. True once no target is busy; false when the user cancelled, or confirmed closing
// the wizard meanwhile: nothing has been written then.
bool MakeTargetsReplaceable(const PackageScript& script, InstallContext& context);
