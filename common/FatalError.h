// The last resort of a program built without C++ exceptions. A fault it cannot go on from (a
// failure the C++ library finds, such as a position past the end; memory that runs out)
// reports here. Each program that links the lean run-time pieces (common/LibraryErrors.cpp,
// common/OperatorNew.cpp) defines it: it shows the program's own box and ends the process.
#pragma once

#include <string_view>

// name says what kind of fault it is ("LibraryError", "std::bad_alloc"); message is the
// library's ASCII text or, for the program's own errors, text in the program's code page.
[[noreturn]] void ReportFatalError(std::string_view name, std::string_view message) noexcept;
