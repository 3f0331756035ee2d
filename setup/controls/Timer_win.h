// Timer: ticks arrive through the message loop of its owner window, and end with it.
#pragma once

#include <windows.h>

#include <functional>

class Control;

class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { Stop(); }

    void Start(Control& owner, UINT intervalMilliseconds);
    void Stop();
    bool IsRunning() const { return owner_ != nullptr; }

    std::function<void()> onTick;

private:
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) noexcept;

    HWND owner_ = nullptr;
};
