#include "setup/controls/ErrorReport_win.h"

#include <windows.h>

#include <string>

#include "format/Cp1251.h"

namespace {

[[noreturn]] void ShowAndExit(const wchar_t* text) noexcept {
    ::MessageBoxW(nullptr, text, L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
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
