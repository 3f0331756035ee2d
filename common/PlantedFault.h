// Points where the Wine tests' own builds of setup and the uninstaller plant a fault, to reach
// the last-resort report (common/FatalError.h) from inside a real run, as a bug would. Those
// builds define BRISOMEL_PLANTED_FAULTS and link tests/wine/support/planted/PlantedFault_win.cpp;
// the shipped programs do not, and every call is empty there.
#pragma once

#ifdef BRISOMEL_PLANTED_FAULTS
// Runs out of memory when the environment variable BRISOMEL_PLANTED_FAULT names this point.
void PlantedFault(const char* point) noexcept;
#else
inline void PlantedFault(const char*) noexcept {}
#endif
