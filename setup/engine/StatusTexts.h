// What the installing page's status line reads while the steps after the files run, and what
// the installation says about an undo, as cp1251 bytes (the files' own names come from the
// script).
#pragma once

#include "format/Cp1251.h"

inline constexpr auto& kRegistryStatus = "Добавление данных в реестр..."_cp1251;
inline constexpr auto& kShortcutsStatus = "Создание ярлыков..."_cp1251;
inline constexpr auto& kUninstallInfoStatus = "Информация для удаления..."_cp1251;
inline constexpr auto& kDeleteCopyStatus = "Удаление *.tmp"_cp1251;
inline constexpr auto& kDoneStatus = "Готово"_cp1251;
inline constexpr auto& kUndoStatus = "Отмена установки..."_cp1251;

// After a failed installation's own message in the last-resort report.
inline constexpr auto& kChangesUndone = "\n\nВсе изменения отменены."_cp1251;
// An undo that could not finish (a file in use): the journal stays for the next setup run.
inline constexpr auto& kUndoUnfinished =
    "Не все изменения удалось отменить: их отменит следующий запуск установки."_cp1251;
