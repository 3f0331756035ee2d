#include "setup/controls/ErrorReport_win.h"

#include <windows.h>

#include <string>

#include "common/Unique.h"
#include "format/Cp1251.h"

namespace {

DWORD WINAPI ShowBox(void* text) {
    ::MessageBoxW(nullptr, static_cast<const wchar_t*>(text), L"Application Error",
                  MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    return 0;
}

// The box runs on a thread of its own while this one takes only the messages other threads send
// it: a box on this thread would go on with this thread's posted messages and timers, and setup
// with them under the box (the load timer would bring the wizard up over it, disabled).
[[noreturn]] void ShowAndExit(const wchar_t* text) noexcept {
    void* argument = const_cast<wchar_t*>(text);
    if (UniqueHandle box{::CreateThread(nullptr, 0, ShowBox, argument, 0, nullptr)}) {
        HANDLE handle = box.Get();
        while (::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) ==
               WAIT_OBJECT_0 + 1) {
            MSG message;
            ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    } else {
        ShowBox(argument);
    }
    ::ExitProcess(1);
}

}  // namespace

// The box reads "<name>: <message>".
void ReportFatalError(std::string_view name, std::string_view cp1251Message) noexcept {
    // A fault while the text is made (memory still short) gets the box without it.
    static bool reporting = false;
    if (reporting) ShowAndExit(L"Unknown error");
    reporting = true;
    const std::u16string text = DecodeCp1251(name) + u": " + DecodeCp1251(cp1251Message);
    ShowAndExit(reinterpret_cast<const wchar_t*>(text.c_str()));
}

void ReportSetupError(std::string_view cp1251Message) noexcept {
    ReportFatalError("SetupError", cp1251Message);
}
