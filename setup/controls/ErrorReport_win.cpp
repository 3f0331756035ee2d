#include "setup/controls/ErrorReport_win.h"

#include <windows.h>

#include <exception>
#include <string>
#include <typeinfo>

#include "common/TypeName.h"
#include "setup/package/format/Cp1251.h"

void ReportFatalError(std::string_view name, std::string_view cp1251Message) noexcept {
    std::u16string text;
    try {
        text = DecodeCp1251(name) + u": " + DecodeCp1251(cp1251Message);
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
        ReportFatalError("std::bad_alloc", "Out of memory");
    } catch (const std::exception& e) {
        std::string name;
        try {
            name = ReadableTypeName(typeid(e).name());
        } catch (...) {
            name = "exception";
        }
        ReportFatalError(name, e.what());
    } catch (...) {
        ReportFatalError("unknown exception", "Unknown error");
    }
}
