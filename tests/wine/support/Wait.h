// The one bounded wait of the Wine tests: a condition checked while this thread's messages
// flow, so that the test's own windows stay alive. The time only bounds a hang; nothing waits
// for a fixed time to let something happen.
#pragma once

#include <windows.h>

#include <functional>

inline constexpr DWORD kWaitMs = 10000;

// Lets the messages that are waiting now through.
void PumpPendingMessages();

// How every wait of this test program lets the messages through, PumpPendingMessages unless
// set: a test of a program's own message loop sets that loop's, so that keys sent while the
// test waits for anything reach the windows as they do in the program.
void UseMessagePump(void (*pump)());

// True once the condition holds, false when it still does not after timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWaitMs);
