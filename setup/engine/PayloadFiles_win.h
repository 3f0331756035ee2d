// Writes the payload files from the package copy into the install folder.
#pragma once

#include "common/Result.h"
#include "setup/engine/InstallOutcome.h"

struct PackageScript;
struct PackageCopy;
class InstallContext;
class Transaction;

// Plans the files in the transaction (which makes the folders), then streams each file in
// fixed-size blocks from the package copy's payload into its target (an existing file is moved
// aside), sets its attributes, grows the progress bar and shows the file's name. Finished once
// every file is written; StoppedByUser when the user confirmed closing the wizard: the current
// file is finished and no further one is started. Fails at the first file that cannot be read
// or written. Undoing is the caller's.
Result<InstallOutcome> ExtractPayloadFiles(const PackageScript& script, InstallContext& context,
                                           const PackageCopy& packageCopy,
                                           Transaction& transaction);
