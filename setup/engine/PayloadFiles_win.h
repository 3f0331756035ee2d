// Writes the payload files from the package copy into the install folder.
#pragma once

#include "common/Result.h"
#include "setup/engine/InstallOutcome.h"

struct PackageScript;
struct PackageCopy;
class InstallContext;

// Streams each file in fixed-size blocks from the package copy's payload, sets its
// attributes, grows the progress bar and shows the file's name. Finished once every file is
// written; StoppedByUser when the user confirmed closing the wizard: the current file is
// finished and no further one is started. Fails at the first file that cannot be read or
// written.
Result<InstallOutcome> ExtractPayloadFiles(const PackageScript& script, InstallContext& context,
                                           const PackageCopy& packageCopy);
