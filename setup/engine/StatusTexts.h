// What the installing page's status line reads while the steps after the files run, as cp1251
// bytes (the files' own names come from the script).
#pragma once

#include "format/Cp1251.h"

inline constexpr auto& kRegistryStatus = "Добавление данных в реестр..."_cp1251;
inline constexpr auto& kShortcutsStatus = "Создание ярлыков..."_cp1251;
inline constexpr auto& kUninstallInfoStatus = "Информация для удаления..."_cp1251;
inline constexpr auto& kDeleteCopyStatus = "Удаление *.tmp"_cp1251;
inline constexpr auto& kDoneStatus = "Готово"_cp1251;
