// The registry entries of the script: the root-key and value-type names they may use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Result.h"
#include "format/ScriptLayout.h"

struct PackageScript;

struct RegistryEntry {
    std::string RootKey;
    std::string KeyPath;
    std::string ValueName;  // empty: the key's default value
    std::string ValueData;  // unexpanded
    std::string ValueType;
};
RegistryEntry RegistryEntryAt(const PackageScript& script, int i);

// The key path without leading backslashes, which the registry would refuse.
std::string_view KeyPathBelowRoot(std::string_view keyPath);
// "DWORD" data: a script integer stored as its 32-bit pattern ("-1" gives FFFFFFFF); fails
// when the data is no integer.
Result<uint32_t> DwordData(std::string_view expandedData);
