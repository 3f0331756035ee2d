// The message loop of the setup program's one thread.
#pragma once

// Runs until WM_QUIT and returns its exit code. Enter, Escape and Tab work in our windows.
int RunMessageLoop();
// Lets the messages that are waiting now through, for long work inside a handler; a quit
// request stays queued for the loop.
void ProcessPendingMessages();
