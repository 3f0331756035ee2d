// How long hiding and destroying a shown top-level window takes, with nothing else in the
// program: a window with a caption, as setup's wizard has, and a bare popup. Under Wine's X11
// driver on a display without a window manager, a window Wine leaves to the window manager (one
// with a caption, or any window when HKCU\Software\Wine\X11 Driver "Managed" is "Y", the default)
// waits for a manager that never answers each time it is taken off the screen.
//   window_hide_bench.exe
#include <windows.h>

#include <cstdio>

namespace {

double Ms() {
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

// Shows the window, lets it settle, then times its hiding and its destruction.
void Measure(const char* what, DWORD style) {
    HWND window = ::CreateWindowExW(0, L"Static", L"Bench", style, 100, 100, 300, 200, nullptr,
                                    nullptr, nullptr, nullptr);
    ::ShowWindow(window, SW_SHOW);
    for (double until = Ms() + 300; Ms() < until;) {
        Pump();
        ::Sleep(10);
    }
    const double hiding = Ms();
    ::ShowWindow(window, SW_HIDE);
    const double hidden = Ms();
    ::ShowWindow(window, SW_SHOW);
    Pump();
    const double destroying = Ms();
    ::DestroyWindow(window);
    const double destroyed = Ms();
    std::printf("%s: hide %.0f ms, destroy %.0f ms\n", what, hidden - hiding,
                destroyed - destroying);
}

}  // namespace

int main() {
    Measure("window with a caption", WS_OVERLAPPEDWINDOW);
    Measure("popup without a caption", WS_POPUP | WS_BORDER);
    return 0;
}
