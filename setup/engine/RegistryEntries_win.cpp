#include "setup/engine/RegistryEntries_win.h"

#include <windows.h>

#include "common/Unique.h"
#include "format/PackageScript.h"
#include "format/ScriptLayout_win.h"
#include "format/ValueForms.h"
#include "setup/WideCp1251_win.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/RegistryEntries.h"
#include "setup/engine/RegistryValue_win.h"

namespace {

Status WriteEntry(const RegistryEntry& entry, InstallContext& context) {
    const Result<std::string> expanded = ExpandPathMacro(entry.ValueData, context.InstallFolder());
    if (!expanded) return Fail(expanded.Error());
    const std::string& data = *expanded;

    // A key that cannot be opened is reported by the write that needs it.
    UniqueKey key;
    if (const auto root = FindRegistryRoot(entry.RootKey)) {
        const std::wstring path = WidenCp1251(KeyPathBelowRoot(entry.KeyPath));
        ::RegCreateKeyExW(PredefinedKey(*root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, key.Put(), nullptr);
    }

    const auto type = FindRegistryValueType(entry.ValueType);
    if (!type) return {};
    switch (*type) {
        case RegistryValueType::String:
            return SetStringValue(key.Get(), entry.ValueName, data);
        case RegistryValueType::Binary:
            return SetRegistryValue(key.Get(), entry.ValueName, REG_BINARY, data.data(),
                                    static_cast<DWORD>(data.size()));
        case RegistryValueType::Dword: {
            const Result<uint32_t> value = DwordData(data);
            if (!value) return Fail(value.Error());
            return SetDwordValue(key.Get(), entry.ValueName, *value);
        }
    }
    return {};
}

}  // namespace

Status WriteRegistryEntries(const PackageScript& script, InstallContext& context) {
    const Result<int32_t> count = ParseInteger(script.Header(Line::RegistryCount));
    if (!count) return Fail(count.Error());
    for (int i = 0; i < *count; ++i) {
        if (Status written = WriteEntry(RegistryEntryAt(script, i), context); !written) {
            return written;
        }
    }
    return {};
}
