// The Win32 half of the script's vocabulary: the predefined registry key that each root name of
// the script selects, for setup, which writes the values, and the uninstaller, which removes them.
#pragma once

#include <windows.h>

#include "format/ScriptLayout.h"

inline HKEY PredefinedKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users:
            return HKEY_USERS;
        case RegistryRoot::PerformanceData:
            return HKEY_PERFORMANCE_DATA;
        case RegistryRoot::CurrentConfig:
            return HKEY_CURRENT_CONFIG;
        case RegistryRoot::DynData:
            return HKEY_DYN_DATA;
    }
    return nullptr;
}
