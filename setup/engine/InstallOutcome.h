// How an installation ends when none of its steps fails (a failure is the Result's error). The
// steps that can stop it early return it too; Finished there means the step is done and the
// installation goes on.
#pragma once

#include <cstdint>

enum class InstallOutcome : uint8_t {
    // Everything written, the package copy deleted, the wizard on its finish page.
    Finished,
    // The user confirmed closing the wizard: the current file was finished, nothing after it
    // written.
    StoppedByUser,
    // A target could not be replaced and the user cancelled: nothing written.
    CancelledAtBusyTarget,
};
