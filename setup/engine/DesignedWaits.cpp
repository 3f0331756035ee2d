#include "setup/engine/DesignedWaits.h"

#include "format/ValueForms.h"

int StatusPauseCount(const PackageScript& script) {
    int count = 2;  // before the first file and on "Готово"
    for (const Line step : {Line::WriteRegistry, Line::CreateShortcuts, Line::WriteUninstallInfo}) {
        if (IsFlagOn(script.Header(step))) ++count;
    }
    return count;
}
