// The setup program's last-resort error report: a task-modal "Application Error" box with
// the error's message, then the end of the process with exit code 1. Every window procedure
// and timer callback of the control layer ends an exception here, so none unwinds through
// the system.
#pragma once

#include <string>

[[noreturn]] void ReportFatalError(const std::string& cp1251Message) noexcept;
// For a catch (...) block at a Win32 callback boundary: reports whatever was thrown.
[[noreturn]] void ReportCurrentException() noexcept;
