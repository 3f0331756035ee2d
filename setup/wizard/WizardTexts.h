// The wizard's fixed texts as cp1251 bytes, the code page the script's texts are in, so that
// the two meet without conversion (in the summary, in the page texts, in comparisons).
#pragma once

#include <string>
#include <string_view>

#include "format/Cp1251.h"

// The buttons.
inline constexpr auto& kNextCaption = "Далее ->"_cp1251;
inline constexpr auto& kBackCaption = "<- Назад"_cp1251;
inline constexpr auto& kCancelCaption = "Отмена"_cp1251;
inline constexpr auto& kInstallCaption = "Установить"_cp1251;
inline constexpr auto& kFinishCaption = "Готово"_cp1251;
inline constexpr auto& kBrowseCaption = "Выбрать"_cp1251;

// The header band's title and subtitle of each middle page.
inline constexpr auto& kLicenseTitle = "Прочитайте лицензионное соглашение."_cp1251;
inline constexpr auto& kLicenseSubtitle =
    "Для продолжения установки необходимо принять его условия."_cp1251;
inline constexpr auto& kFolderTitle = "Выберите директорию для инсталяции."_cp1251;
inline constexpr auto& kFolderSubtitle =
    "Установить данную программу в выбранную директорию?"_cp1251;
inline constexpr auto& kShortcutsTitle =
    "Выберите программную группу и дополнительные ярлыки."_cp1251;
inline constexpr auto& kShortcutsSubtitle = "Куда установить ярлыки программы?"_cp1251;
inline constexpr auto& kReadyTitle = "Все готово для начала инсталяции."_cp1251;
inline constexpr auto& kProgressTitle = "Идет процесс установки. Пожалуйста ждите..."_cp1251;

// The pages' labels, hints and check boxes. The summary heads its parts with the labels of the
// folder and shortcuts pages.
inline constexpr auto& kWelcomeHint1 = "Мы настоятельно рекомендуем, чтобы Вы закрыли все"_cp1251;
inline constexpr auto& kWelcomeHint2 =
    "другие приложения прежде, чем продолжить инсталяцию."_cp1251;
inline constexpr auto& kWelcomeHint3 = "Это поможет избежать конфликтов в течение процесса"_cp1251;
inline constexpr auto& kWelcomeHint4 = "инсталяции."_cp1251;
inline constexpr auto& kWelcomeHint5 =
    "Нажмите кнопку \"Далее\" для продолжения, или \"Отмена\" "_cp1251;
inline constexpr auto& kWelcomeHint6 = "для выхода."_cp1251;
inline constexpr auto& kFolderLabel = "Директория установки:"_cp1251;
inline constexpr auto& kGroupLabel = "Программная группа:"_cp1251;
inline constexpr auto& kExtraShortcutsLabel = "Дополнительные ярлыки:"_cp1251;
inline constexpr auto& kReadyHint1 =
    "Нажмите кнопку \"Установить\" для начала инсталяции или \"Назад\", чтобы проверить"_cp1251;
inline constexpr auto& kReadyHint2 = "или заново ввести информацию для инсталяции."_cp1251;
inline constexpr auto& kAcceptCaption = "Принимаю"_cp1251;
inline constexpr auto& kDeclineCaption = "Не принимаю"_cp1251;
inline constexpr auto& kStatusCaption = "Статус:"_cp1251;
inline constexpr auto& kFinishShortcutLabel =
    "Приложение можно запустить через ярлык в стартовом меню."_cp1251;
inline constexpr auto& kFinishExitLabel =
    "Для выхода из программы установки и нажмите \"Готово\"."_cp1251;
inline constexpr auto& kRunCaption = "Запустить установленное приложение"_cp1251;
inline constexpr auto& kReadmeCaption = "Посмотреть Readme"_cp1251;
inline constexpr auto& kSummaryShortcuts = "Ярлыки программы:"_cp1251;

// The page texts around the program's name (Line::ProgramName).
inline constexpr auto& kWelcomeTitleHead = "Добро пожаловать в программу установки "_cp1251;
inline constexpr auto& kWelcomeTextHead = "Устанавливается программа \""_cp1251;
inline constexpr auto& kWelcomeTextTail = "\" на Ваш компьютер."_cp1251;
inline constexpr auto& kFolderTextHead =
    "Выберите директорию, куда будет инсталированна программа \""_cp1251;
inline constexpr auto& kFolderTextTail = "\" и нажмите \"Далее\"."_cp1251;
inline constexpr auto& kProgressTextHead = "Подождите, пока программа установит "_cp1251;
inline constexpr auto& kProgressTextTail = " на Ваш компьютер..."_cp1251;
inline constexpr auto& kFinishTextHead = "Установка программы \""_cp1251;
inline constexpr auto& kFinishTextTail = "\" успешно завершена."_cp1251;

// The page texts that name the program.
struct ProgramNameTexts {
    std::string WelcomeTitle;
    std::string WelcomeText;
    std::string FolderText;
    std::string ProgressText;
    std::string FinishText;
};
ProgramNameTexts BuildProgramNameTexts(std::string_view programName);
