// The ID of every control of the wizard, fixed, so that the tests and the example's driver find
// a control by its ID whatever the layout. SetupForm gives each control its ID where it builds
// the window (SetupForm_win.cpp). The numbers are grouped by page; a new control takes a new
// number and no number changes.
#pragma once

enum class WizardControlId : int {
    // Around the pages.
    CompanyLabel = 1001,
    HeaderPanel = 1002,
    HeaderTitle = 1003,
    HeaderSubtitle = 1004,
    HeaderIcon = 1005,
    HeaderLine = 1006,
    NextButton = 1007,
    CancelButton = 1008,
    BackButton = 1009,
    BottomLine = 1010,

    WelcomePage = 1101,
    WelcomeHint1 = 1102,
    WelcomeHint2 = 1103,
    WelcomeHint3 = 1104,
    WelcomeHint4 = 1105,
    WelcomeHint5 = 1106,
    WelcomeHint6 = 1107,
    WelcomeTitle = 1108,
    WelcomeSidePanel = 1109,
    WelcomeGradient = 1110,
    WelcomeText = 1111,

    LicensePage = 1201,
    LicenseMemo = 1202,
    AcceptRadio = 1203,
    DeclineRadio = 1204,

    FolderPage = 1301,
    FolderLabel = 1302,
    FolderEdit = 1303,
    BrowseButton = 1304,
    FolderText = 1305,

    ShortcutsPage = 1401,
    GroupLabel = 1402,
    ExtraShortcutsLabel = 1403,
    GroupEdit = 1404,
    ShortcutBoxPanel = 1405,
    ProgramsCheck = 1406,
    StartMenuCheck = 1407,
    DesktopCheck = 1408,
    TaskbarCheck = 1409,

    ReadyPage = 1501,
    ReadyHint1 = 1502,
    ReadyHint2 = 1503,
    SummaryMemo = 1504,

    ProgressPage = 1601,
    StatusCaption = 1602,
    StatusText = 1603,
    ProgressPanel = 1604,
    ProgressText = 1605,

    FinishPage = 1701,
    FinishShortcutLabel = 1702,
    FinishExitLabel = 1703,
    ReadmeCheck = 1704,
    RunCheck = 1705,
    FinishSidePanel = 1706,
    FinishGradient = 1707,
    FinishText = 1708,
};
