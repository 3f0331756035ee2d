/*
 * Keeps the program-to-close header line only when it is not blank and holds no "\", "/" or ":".
 */
#include "setup/engine/BusyTargets.h"

#include "format/PackageScript.h"

std::string ProgramToClose(const PackageScript& script) {
    const std::string& line = script.Header(Line::UninstallOption4);
    if (line.find_first_not_of(" \t") == std::string::npos) return {};
    if (line.find_first_of("\\/:") != std::string::npos) return {};
    return line;
}
