/*
 * Turns a system error code into the writer's short English message: five conditions by name, both
 * disk-full codes to one text, and any other code to "I/O error" followed by the code.
 */
#include "setup/engine/FileIoError.h"

namespace {

// The system's error codes (winerror.h), named here so this file stays portable.
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kTooManyOpenFiles = 4;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kHandleDiskFull = 39;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kInvalidName = 123;

}  // namespace

std::string FileIoErrorMessage(uint32_t systemErrorCode) {
    switch (systemErrorCode) {
        case kFileNotFound:
            return "File not found";
        case kInvalidName:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kAccessDenied:
            return "File access denied";
        case kHandleDiskFull:
        case kDiskFull:
            return "Disk full";
        default:
            // Code 32, for example, gives "I/O error 32".
            return "I/O error " + std::to_string(systemErrorCode);
    }
}
