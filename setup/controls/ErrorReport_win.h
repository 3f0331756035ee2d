// The setup program's last-resort error report: a task-modal "Application Error" box that names
// the error and carries its message, then the end of the process with exit code 1. Every window
// procedure and timer callback of the control layer ends an exception here, so none unwinds
// through the system.
#pragma once

#include <string_view>

// The box reads "<name>: <message>"; the message is cp1251 text.
[[noreturn]] void ReportFatalError(std::string_view name, std::string_view cp1251Message) noexcept;
// For a catch (...) block at a Win32 callback boundary: reports whatever was thrown, named by
// its type ("SetupError" for the errors setup raises itself; a fault the C++ library finds,
// such as a position past the end, is a "LibraryError" in the shipped program).
[[noreturn]] void ReportCurrentException() noexcept;
