// Before extraction writes its first byte: every target that exists must be replaceable.
#pragma once

#include <optional>
#include <string>

#include "setup/engine/InstallOutcome.h"

struct PackageScript;
class InstallContext;

// The first file entry whose target (folder, ending with "\", followed by its FileName)
// exists and cannot be replaced now: a folder of that name, a read-only file, or a file that is
// open (a running program's own file included). One pass over the entries; nothing is changed.
std::optional<std::string> FindBusyTarget(const PackageScript& script, const std::string& folder);

// Repeats FindBusyTarget and asks the user about each busy target (InstallContext::
// AskAboutBusyTarget), closing the program of ProgramToClose when it runs and the user wants
// it closed. Finished once no target is busy, and the installation goes on; CancelledAtBusyTarget
// when the user cancelled, StoppedByUser when the user confirmed closing the wizard meanwhile:
// nothing has been written then.
InstallOutcome MakeTargetsReplaceable(const PackageScript& script, InstallContext& context);
