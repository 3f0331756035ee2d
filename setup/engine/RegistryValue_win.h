// Writing one registry value, with the error every installation step reports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "common/Result.h"

// Fails with "Failed to set data for '<name>'" when key is null or the system refuses.
Status SetRegistryValue(HKEY key, std::string_view valueName, DWORD type, const void* data,
                        DWORD size);
// A cp1251 text stored as REG_SZ (UTF-16 with its terminating zero).
Status SetStringValue(HKEY key, std::string_view valueName, std::string_view text);
Status SetDwordValue(HKEY key, std::string_view valueName, uint32_t value);
