// The setup program's last-resort error report: a task-modal "Application Error" box that names
// the error and carries its message, then the end of the process with exit code 1. Setup is
// built without exceptions: a Win32 call that fails while the windows are built, a failed
// installation and a fault of the C++ library or of memory (common/FatalError.h) all end here.
#pragma once

#include <string_view>

#include "common/FatalError.h"

// The box reads "SetupError: <message>"; the message is cp1251 text.
[[noreturn]] void ReportSetupError(std::string_view cp1251Message) noexcept;
