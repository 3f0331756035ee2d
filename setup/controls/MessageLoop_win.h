// The message loop of the setup program's one thread.
#pragma once

// Runs until WM_QUIT and returns its exit code. Enter, Escape and Tab work in our windows.
int RunMessageLoop();
// Lets the messages that are waiting now through, for long work inside a handler; a quit
// request stays queued for the loop.
void ProcessPendingMessages();
// Waits ms milliseconds and lets no message through. The thread waits on its message queue
// rather than sleeping because a waiting window thread is when Wine copies what the thread drew
// to the screen (its drawing goes to a back buffer first); after a plain Sleep the display
// would still show the frame before.
void WaitWithoutMessages(unsigned ms);
