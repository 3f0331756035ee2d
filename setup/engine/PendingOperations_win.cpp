/*
 * Clears the installation's targets from the Session Manager's two restart-operation lists.
 * ClearRestartOperationsOn opens the key for reading only, reads each list through ReadList and
 * passes it to WithoutOperationsOnTargets. Only a list that loses an entry is written back,
 * through a key the transaction opens, so the earlier value is journaled before it changes.
 */
#include "setup/engine/PendingOperations_win.h"

#include <windows.h>

#include "setup/WideCp1251_win.h"
#include "setup/engine/PendingOperations.h"
#include "setup/engine/Transaction_win.h"

namespace {

constexpr char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kLists[] = {"PendingFileRenameOperations", "PendingFileRenameOperations2"};

// The list's text; empty when the value is missing or no REG_MULTI_SZ.
std::u16string ReadList(HKEY key, const wchar_t* name) {
    DWORD type = 0, size = 0;
    std::u16string list;
    LSTATUS read = ::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    // The loop runs again when the value grew between the size query and the read (ERROR_MORE_DATA
    // with the new size); a value of any other type ends it with an empty list.
    while ((read == ERROR_SUCCESS || read == ERROR_MORE_DATA) && type == REG_MULTI_SZ) {
        list.resize(size / sizeof(char16_t));
        size = static_cast<DWORD>(list.size() * sizeof(char16_t));
        read = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(list.data()),
                                  &size);
        // size now holds the bytes actually read, so the text keeps exactly what the registry
        // stored.
        if (read == ERROR_SUCCESS) return list.substr(0, size / sizeof(char16_t));
    }
    return {};
}

}  // namespace

Status ClearRestartOperationsOn(std::string_view folder, const PayloadNames& names,
                                Transaction& transaction) {
    UniqueKey session;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, WidenCp1251(kSessionManager).c_str(), 0,
                        KEY_QUERY_VALUE, session.Put()) != ERROR_SUCCESS) {
        // Without a readable Session Manager key there is no list to clean, which is not a
        // failure.
        return {};
    }
    for (const char* name : kLists) {
        const std::u16string list = ReadList(session.Get(), WidenCp1251(name).c_str());
        if (list.empty()) continue;
        const std::optional<std::u16string> kept = WithoutOperationsOnTargets(list, folder, names);
        if (!kept) continue;
        Result<RegistryKey> key =
            transaction.CreateKey(RegistryRoot::LocalMachine, kSessionManager);
        if (!key) return Fail(key.Error());
        // A kept list of one character is only the closing zero, so no operations remain and the
        // value is deleted rather than left empty.
        const Status written =
            kept->size() <= 1
                ? transaction.DeleteValue(*key, name)
                : transaction.SetValue(*key, name, REG_MULTI_SZ, kept->data(),
                                       static_cast<DWORD>(kept->size() * sizeof(char16_t)));
        if (!written) return written;
    }
    return {};
}
