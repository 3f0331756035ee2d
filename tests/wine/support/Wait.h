// The one bounded wait of the Wine tests: a condition checked while this thread's messages
// flow, so that the test's own windows stay alive. The time only bounds a hang; nothing waits
// for a fixed time to let something happen.
#pragma once

#include <windows.h>

#include <functional>

inline constexpr DWORD kWaitMs = 10000;

// Lets the messages that are waiting now through.
void PumpPendingMessages();

// True once the condition holds, false when it still does not after timeoutMs. Between checks
// `pump` lets the messages through: a test of a program's own message loop passes that loop's.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWaitMs,
               void (*pump)() = PumpPendingMessages);
