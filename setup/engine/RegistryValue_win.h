// Writing one registry value, with the error every installation step reports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

// Throws SetupError "Failed to set data for '<name>'" when key is null or the system refuses.
void SetRegistryValue(HKEY key, std::string_view valueName, DWORD type, const void* data,
                      DWORD size);
// A cp1251 text stored as REG_SZ (UTF-16 with its terminating zero).
void SetStringValue(HKEY key, std::string_view valueName, std::string_view text);
void SetDwordValue(HKEY key, std::string_view valueName, uint32_t value);
