#include "setup/controls/Timer_win.h"

#include "setup/controls/Control_win.h"
#include "setup/controls/ErrorReport_win.h"

void Timer::Start(Control& owner, UINT intervalMilliseconds) {
    Stop();
    // The object's address is the timer's id, so the callback finds its way back.
    if (!::SetTimer(owner.Handle(), reinterpret_cast<UINT_PTR>(this), intervalMilliseconds,
                    TimerProc)) {
        ReportSetupError("Cannot start timer");
    }
    owner_ = owner.Handle();
}

void Timer::Stop() {
    // A timer whose window is gone went with it; the result does not matter.
    if (owner_) ::KillTimer(owner_, reinterpret_cast<UINT_PTR>(this));
    owner_ = nullptr;
}

void CALLBACK Timer::TimerProc(HWND /*window*/, UINT /*message*/, UINT_PTR id,
                               DWORD /*time*/) noexcept {
    Timer* timer = reinterpret_cast<Timer*>(id);
    if (timer->onTick) timer->onTick();
}
