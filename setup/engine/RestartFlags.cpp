/*
 * Picks the restart flags from the script's restart-mode line.
 */
#include "setup/engine/RestartFlags.h"

#include "format/ValueForms.h"

unsigned RestartFlags(const PackageScript& script) {
    return IsFlagOn(script.Header(Line::RestartMode)) ? kRestartFlag : kRestartFlag | kForceFlag;
}
