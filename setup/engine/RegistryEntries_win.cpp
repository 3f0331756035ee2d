/*
 * Writes each registry entry of the script through the installation's transaction.
 * WriteRegistryEntries reads the entry count from the header and walks the entries in order.
 * WriteEntry expands the data's path macro, creates the key and writes the value by its type. The
 * first failure ends the walk.
 */
#include "setup/engine/RegistryEntries_win.h"

#include <windows.h>

#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/RegistryEntries.h"
#include "setup/engine/RegistryValue_win.h"
#include "setup/engine/Transaction_win.h"

namespace {

Status WriteEntry(const RegistryEntry& entry, InstallContext& context, Transaction& transaction) {
    const Result<std::string> expanded = ExpandPathMacro(entry.ValueData, context.InstallFolder());
    if (!expanded) return Fail(expanded.Error());
    const std::string& data = *expanded;

    // A key that cannot be opened is reported by the write that needs it.
    RegistryKey key;
    // An unknown root name leaves key without a handle; the write below then fails with the
    // value's name, because the transaction refuses a key with no handle.
    if (const auto root = FindRegistryRoot(entry.RootKey)) {
        Result<RegistryKey> created = transaction.CreateKey(*root, KeyPathBelowRoot(entry.KeyPath));
        if (!created) return Fail(created.Error());
        key = std::move(*created);
    }

    const auto type = FindRegistryValueType(entry.ValueType);
    // An unknown value type writes nothing and is not an error, though the key above has already
    // been created.
    if (!type) return {};
    switch (*type) {
        case RegistryValueType::String:
            return SetStringValue(transaction, key, entry.ValueName, data);
        case RegistryValueType::Binary:
            // Binary data is the expanded cp1251 bytes as they stand, with no terminating zero.
            return transaction.SetValue(key, entry.ValueName, REG_BINARY, data.data(),
                                        static_cast<DWORD>(data.size()));
        case RegistryValueType::Dword: {
            const Result<uint32_t> value = DwordData(data);
            if (!value) return Fail(value.Error());
            return SetDwordValue(transaction, key, entry.ValueName, *value);
        }
    }
    return {};
}

}  // namespace

Status WriteRegistryEntries(const PackageScript& script, InstallContext& context,
                            Transaction& transaction) {
    // A count that is no integer fails before any entry is written; a count of zero or less writes
    // none.
    const Result<int32_t> count = ParseInteger(script.Header(Line::RegistryCount));
    if (!count) return Fail(count.Error());
    for (int i = 0; i < *count; ++i) {
        if (Status written = WriteEntry(RegistryEntryAt(script, i), context, transaction);
            !written) {
            return written;
        }
    }
    return {};
}
