// The file operations Windows carries out at its next start (the values
// PendingFileRenameOperations and PendingFileRenameOperations2 of the key
// HKLM\SYSTEM\CurrentControlSet\Control\Session Manager). An uninstaller that met a file in use
// leaves its deletion there; a reinstall before the restart must take such entries off, or the
// restart deletes the files just installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/engine/PayloadNames.h"

// One operation: From moves to To at the restart; an empty To deletes From. Both are NT paths
// ("\??\C:\..."); a To starting with "!" replaces an existing file.
struct PendingOperation {
    std::u16string From;
    std::u16string To;
};

// The value's text (REG_MULTI_SZ: the operations' paths in pairs, each closed by a zero; an
// empty To is an empty string, so the list's length, not a double zero, ends it).
std::vector<PendingOperation> ParsePendingOperations(std::u16string_view list);
std::u16string FormatPendingOperations(const std::vector<PendingOperation>& operations);

// The list without every operation that would delete or move away one of the targets or a
// folder holding one, or put another file in a target's place; nullopt when no operation does.
// The targets are folder (a full cp1251 path ending with "\") followed by each of names. Paths
// compare without regard to letter case, as Windows compares them.
std::optional<std::u16string> WithoutOperationsOnTargets(std::u16string_view list,
                                                         std::string_view folder,
                                                         const PayloadNames& names);
