// Messages of the text-file writer ("Uninstall.ini") for the system's error codes.
#pragma once

#include <cstdint>
#include <string>

// "File not found", "Invalid filename", "Too many open files", "File access denied",
// "Disk full", otherwise "I/O error <code>".
std::string FileIoErrorMessage(uint32_t systemErrorCode);
