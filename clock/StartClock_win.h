// mMain: the clock program from start to end.
#pragma once

#include <windows.h>

// Builds the shaped window, shows it and runs the message loop; returns the exit code.
int StartClock(HINSTANCE instance);
