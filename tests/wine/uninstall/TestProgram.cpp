// Stands in for an installed program that the uninstaller must close first.
#include <windows.h>

#include <cwchar>

namespace {

// Set from "/stubborn" on the command line. The window then ignores WM_CLOSE, so the process stays
// until it is terminated.
bool stubborn = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_CLOSE:
            // Returning 0 without DestroyWindow swallows the close request.
            if (!stubborn) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // Ends the message loop in wWinMain, which then returns 0 as the exit code.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    // A substring search, so "/stubborn" anywhere in the command line counts.
    stubborn = std::wcsstr(commandLine, L"/stubborn") != nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"UninstallTestProgram";
    RegisterClassW(&windowClass);
    CreateWindowExW(0, L"UninstallTestProgram", L"Программа", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                    50, 300, 200, nullptr, nullptr, instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
