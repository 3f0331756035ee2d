// The functions through which the C++ library's strings, containers and function wrappers
// report a failure (a position past the end, a string grown past its limit, an empty
// std::function called), defined for the shipped programs, which are built without
// exceptions. The library's own throw std::logic_error and its kin, whose constructors bring
// the old copy-on-write std::string and the exception machinery into every program; these
// hand the library's message to the program's last-resort report (common/FatalError.h)
// instead, which ends the process.
#include <cstdarg>
#include <cstddef>
#include <string>

#include "common/FatalError.h"

namespace {

// The library's messages hold only %s and %zu.
std::string FormatMessage(const char* format, va_list args) {
    std::string message;
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            message += va_arg(args, const char*);
            c += 1;
        } else if (c[0] == '%' && c[1] == 'z' && c[2] == 'u') {
            message += std::to_string(va_arg(args, size_t));
            c += 2;
        } else {
            message += *c;
        }
    }
    return message;
}

}  // namespace

namespace std {

// One line each: a list of what the library may call.
// clang-format off
void __throw_bad_exception() { ReportFatalError("std::bad_exception", "std::bad_exception"); }
void __throw_bad_alloc() { ReportFatalError("std::bad_alloc", "Out of memory"); }
void __throw_bad_array_new_length() { ReportFatalError("std::bad_alloc", "Out of memory"); }
void __throw_bad_cast() { ReportFatalError("std::bad_cast", "std::bad_cast"); }
void __throw_bad_typeid() { ReportFatalError("std::bad_typeid", "std::bad_typeid"); }
void __throw_bad_function_call() { ReportFatalError("std::bad_function_call", "bad_function_call"); }
void __throw_logic_error(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_domain_error(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_invalid_argument(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_length_error(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_out_of_range(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_runtime_error(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_range_error(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_overflow_error(const char* what) { ReportFatalError("LibraryError", what); }
void __throw_underflow_error(const char* what) { ReportFatalError("LibraryError", what); }
// clang-format on

void __throw_out_of_range_fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = FormatMessage(format, args);
    va_end(args);
    ReportFatalError("LibraryError", message);
}

}  // namespace std
