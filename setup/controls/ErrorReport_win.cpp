#include "setup/controls/ErrorReport_win.h"

#include <windows.h>
// The type names of the C++ run-time, readable.
#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "setup/package/format/Cp1251.h"

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? readable.get() : type.name();
}

}  // namespace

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
            name = TypeName(typeid(e));
        } catch (...) {
            name = "exception";
        }
        ReportFatalError(name, e.what());
    } catch (...) {
        ReportFatalError("unknown exception", "Unknown error");
    }
}
