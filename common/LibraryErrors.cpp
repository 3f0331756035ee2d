// The functions through which the C++ library's strings and containers report a failure (a
// position past the end, a string grown past its limit, an allocation too large), defined for
// the shipped programs. The library's own throw std::logic_error and its kin, whose
// constructors bring the old copy-on-write std::string into every program (some 70 KB);
// these throw LibraryError with the library's message instead. Our programs catch
// std::exception, which both are.
#include <cstdarg>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

#include "common/MessageError.h"

class LibraryError : public MessageError {
public:
    using MessageError::MessageError;
};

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
void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* what) { throw LibraryError(what); }
void __throw_domain_error(const char* what) { throw LibraryError(what); }
void __throw_invalid_argument(const char* what) { throw LibraryError(what); }
void __throw_length_error(const char* what) { throw LibraryError(what); }
void __throw_out_of_range(const char* what) { throw LibraryError(what); }
void __throw_runtime_error(const char* what) { throw LibraryError(what); }
void __throw_range_error(const char* what) { throw LibraryError(what); }
void __throw_overflow_error(const char* what) { throw LibraryError(what); }
void __throw_underflow_error(const char* what) { throw LibraryError(what); }
// clang-format on

void __throw_out_of_range_fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message;
    try {
        message = FormatMessage(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    throw LibraryError(std::move(message));
}

}  // namespace std
