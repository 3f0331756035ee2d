#include "setup/controls/ErrorReport_win.h"

#include <windows.h>

#include <exception>

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/SetupError.h"

void ReportFatalError(const std::string& cp1251Message) noexcept {
    std::u16string text;
    try {
        text = DecodeCp1251(cp1251Message);
    } catch (...) {
        text = u"Unknown error";
    }
    ::MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), L"Application Error",
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ::ExitProcess(1);
}

void ReportCurrentException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        ReportFatalError("Out of memory");
    } catch (const std::exception& e) {
        ReportFatalError(e.what());
    } catch (...) {
        ReportFatalError("Unknown error");
    }
}
