/*
 * Polls a condition while this thread's messages pass through a pump that can be replaced. Each
 * round pumps first, then checks the condition, then checks the deadline. So the condition is
 * tested at least once even with a timeout of 0.
 */
#include "tests/wine/support/Wait.h"

namespace {

void (*messagePump)() = PumpPendingMessages;

}  // namespace

void PumpPendingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void UseMessagePump(void (*pump)()) {
    messagePump = pump;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        messagePump();
        if (condition()) return true;
        if (::GetTickCount64() >= end) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}
