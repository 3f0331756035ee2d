// Writing one registry value through the installation's transaction, with the error every
// installation step reports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "common/Result.h"

class Transaction;
struct RegistryKey;

// Fails with "Failed to set data for '<name>'" when the key is missing or the system refuses.
// A cp1251 text is stored as REG_SZ (UTF-16 with its terminating zero).
Status SetStringValue(Transaction& transaction, const RegistryKey& key, std::string_view valueName,
                      std::string_view text);
Status SetDwordValue(Transaction& transaction, const RegistryKey& key, std::string_view valueName,
                     uint32_t value);
