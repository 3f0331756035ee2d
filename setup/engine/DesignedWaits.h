// The waits setup makes on purpose, so that a person can read what it shows: the splash stays
// up for the load timer before the package is read, and the installing page holds each status
// text for a pause. One place for them, so that a benchmark of the whole run takes off exactly
// these and counts everything else as work.
#pragma once

#include "format/PackageScript.h"

// From the splash's creation to the start of the package load.
constexpr unsigned kLoadTimerMs = 500;
// Each status text of the installation stays this long; the window does not react meanwhile.
constexpr unsigned kStatusPauseMs = 150;

// How many status pauses an installation of the script makes when it runs to its end: one
// before the first file, one after each of the registry values, the shortcuts and the uninstall
// entry the script asks for, and one on "Готово". RunInstallation makes them in that order.
int StatusPauseCount(const PackageScript& script);
