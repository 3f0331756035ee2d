// The splash window's one line, as cp1251 bytes like every text of setup's controls.
#pragma once

#include "format/Cp1251.h"

inline constexpr auto& kSplashText = "Инициализация мастера установки..."_cp1251;
