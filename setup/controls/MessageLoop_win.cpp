/*
 * Runs the thread's messages in three ways: a blocking loop until quit, a drain of what is queued
 * now, and a timed wait that lets nothing through. The first two share Deliver, so dialog keys
 * behave the same in both.
 */
#include "setup/controls/MessageLoop_win.h"

#include <windows.h>

#include "setup/controls/Window_win.h"

namespace {

void Deliver(MSG& message) {
    if (Window::TranslateDialogKey(message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) Deliver(message);
    return static_cast<int>(message.wParam);
}

void ProcessPendingMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT taken from the queue here would never reach RunMessageLoop, so it is posted
        // again and the drain stops.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Deliver(message);
    }
}

void WaitWithoutMessages(unsigned ms) {
    // The end is fixed once, so each wait gets only the time left: for 150 ms with 40 gone, the
    // next wait is 110.
    const ULONGLONG end = ::GetTickCount64() + ms;
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        // No wake mask: no message ends the wait, only the time.
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), 0, 0);
    }
}
