/*
 * Program entry: runs StartClock on the instance and returns its result as the exit code.
 */
#include "clock/StartClock_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return StartClock(instance);
}
