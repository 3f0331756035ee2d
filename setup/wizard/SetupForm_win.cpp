/*
 * Builds the wizard window in code. The constructor creates the form, the header band, the bottom
 * buttons and line, then every page through BuildPages, numbers all controls and binds the click
 * handlers; the pages' contents come later from PrepareWizard on first show. Every position and
 * size is fixed in client pixels: the middle pages sit under the 49-pixel header band, and the
 * welcome and finish pages cover the full 312 pixels above the bottom line. Show stores the
 * installer state and shows the form. The remaining methods expose the user's choices, display
 * status and progress, ask about busy files, and keep the install, close and undo flags the
 * handlers check.
 */
#include "setup/wizard/SetupForm_win.h"

#include <utility>

#include "setup/engine/PayloadFiles.h"
#include "setup/wizard/WizardControlIds.h"
#include "setup/wizard/WizardTexts.h"

namespace {

// Fixed client area; the form is made non-resizable at the end of the constructor, so the
// coordinates below stay valid.
constexpr int kClientWidth = 489;
constexpr int kClientHeight = 359;
constexpr COLORREF kMagenta = 0x00FF00FF;

// The default font with bold on, used for the header title.
FontSpec BoldFont() {
    FontSpec font = DefaultFontSpec();
    font.Bold = true;
    return font;
}

}  // namespace

// Creation order matters: each parent is created before its children, and every control exists
// before AssignControlIds numbers it and before the handlers are bound.
SetupForm::SetupForm(HWND parent) {
    Form.Create(parent, L"BrisomelSetupForm", "SetupForm", kClientWidth, kClientHeight,
                WindowFrame::Dialog);
    Form.SetPosition(205, 111);
    Form.SetIcon(L"MAINICON");

    HeaderImages.Create(32, 32);
    HeaderImages.AddBitmapResource(L"SETUPFORM_IMAGELIST1", kMagenta);

    // Placeholder text; PrepareWizard replaces it with the author text plus a blank.
    CompanyLabel.Create(Form, 8, 305, "Company Name ");
    CompanyLabel.Hide();
    CompanyLabel.SetEnabled(false);  // drawn greyed

    // The header band and the 1-pixel line under it start hidden; LeaveWelcome shows them and
    // ShowFinishPage hides them again.
    HeaderPanel.Create(Form, 0, 0, kClientWidth, 49, PanelEdge::Sunken);
    HeaderPanel.SetBackground(RgbColor(0xFFFFFF));
    HeaderPanel.Hide();
    // Placeholder captions until SetHeader writes a page's title and subtitle.
    HeaderTitle.Create(HeaderPanel, 61, 7, "Comment 1");
    HeaderTitle.SetFont(BoldFont());
    HeaderSubtitle.Create(HeaderPanel, 61, 25, "Comment 2");
    HeaderIcon.Create(HeaderPanel, 15, 7, 32, 32);
    HeaderIcon.SetImage(HeaderImages, 0);

    HeaderLine.Create(Form, 0, 49, kClientWidth, 1);
    HeaderLine.SetBackground(RgbColor(0x008000));
    HeaderLine.Hide();

    // Next sits at the right, Back to its left and Cancel at the far left, all 81 by 24, on the
    // row below the bottom line at 312.
    NextButton.Create(Form, 400, 326, 81, 24, kNextCaption);
    CancelButton.Create(Form, 8, 326, 81, 24, kCancelCaption);
    BackButton.Create(Form, 312, 326, 81, 24, kBackCaption);
    // Stays disabled until a table enables it on reaching step 2, because the first page after
    // Welcome has nowhere to go back to.
    BackButton.SetEnabled(false);
    BottomLine.Create(Form, 0, 312, kClientWidth, 2, PanelEdge::Sunken);

    BuildPages();
    AssignControlIds();

    // Filling the pages from the script waits for the first show, by which time Show has stored
    // installer_.
    Form.onFirstShow = [this] { PrepareWizard(); };
    NextButton.onClick = [this] { NextClick(); };
    BackButton.onClick = [this] { BackClick(); };
    // Cancel only asks the form to close; it ends nothing itself.
    CancelButton.onClick = [this] { Form.RequestClose(); };
    AcceptRadio.onClick = [this] { LicenseChoiceClick(); };
    DeclineRadio.onClick = [this] { LicenseChoiceClick(); };
    BrowseButton.onClick = [this] { BrowseClick(); };
    // Enter and Escape press Next and Cancel, which is why KeepFocus keeps one of the wizard's
    // controls focused.
    Form.SetDefaultButton(NextButton);
    Form.SetCancelButton(CancelButton);

    Form.CenterOnScreen();
    Form.MakeFixedSize();
    // Colour of the bar that DrawProgress paints.
    ProgressPanel.GetCanvas().SetBrushColor(RgbColor(0x800000));
}

void SetupForm::AssignControlIds() {
    using Id = WizardControlId;
    const std::pair<Control*, Id> controls[] = {
        {&CompanyLabel, Id::CompanyLabel},
        {&HeaderPanel, Id::HeaderPanel},
        {&HeaderTitle, Id::HeaderTitle},
        {&HeaderSubtitle, Id::HeaderSubtitle},
        {&HeaderIcon, Id::HeaderIcon},
        {&HeaderLine, Id::HeaderLine},
        {&NextButton, Id::NextButton},
        {&CancelButton, Id::CancelButton},
        {&BackButton, Id::BackButton},
        {&BottomLine, Id::BottomLine},
        {&WelcomePage, Id::WelcomePage},
        {&WelcomeHint1, Id::WelcomeHint1},
        {&WelcomeHint2, Id::WelcomeHint2},
        {&WelcomeHint3, Id::WelcomeHint3},
        {&WelcomeHint4, Id::WelcomeHint4},
        {&WelcomeHint5, Id::WelcomeHint5},
        {&WelcomeHint6, Id::WelcomeHint6},
        {&WelcomeTitle, Id::WelcomeTitle},
        {&WelcomeSidePanel, Id::WelcomeSidePanel},
        {&WelcomeGradient, Id::WelcomeGradient},
        {&WelcomeText, Id::WelcomeText},
        {&LicensePage, Id::LicensePage},
        {&LicenseMemo, Id::LicenseMemo},
        {&AcceptRadio, Id::AcceptRadio},
        {&DeclineRadio, Id::DeclineRadio},
        {&FolderPage, Id::FolderPage},
        {&FolderLabel, Id::FolderLabel},
        {&FolderEdit, Id::FolderEdit},
        {&BrowseButton, Id::BrowseButton},
        {&FolderText, Id::FolderText},
        {&ShortcutsPage, Id::ShortcutsPage},
        {&GroupLabel, Id::GroupLabel},
        {&ExtraShortcutsLabel, Id::ExtraShortcutsLabel},
        {&GroupEdit, Id::GroupEdit},
        {&ShortcutBoxPanel, Id::ShortcutBoxPanel},
        {&ProgramsCheck, Id::ProgramsCheck},
        {&StartMenuCheck, Id::StartMenuCheck},
        {&DesktopCheck, Id::DesktopCheck},
        {&TaskbarCheck, Id::TaskbarCheck},
        {&ReadyPage, Id::ReadyPage},
        {&ReadyHint1, Id::ReadyHint1},
        {&ReadyHint2, Id::ReadyHint2},
        {&SummaryMemo, Id::SummaryMemo},
        {&ProgressPage, Id::ProgressPage},
        {&StatusCaption, Id::StatusCaption},
        {&StatusText, Id::StatusText},
        {&ProgressPanel, Id::ProgressPanel},
        {&ProgressText, Id::ProgressText},
        {&FinishPage, Id::FinishPage},
        {&FinishShortcutLabel, Id::FinishShortcutLabel},
        {&FinishExitLabel, Id::FinishExitLabel},
        {&ReadmeCheck, Id::ReadmeCheck},
        {&RunCheck, Id::RunCheck},
        {&FinishSidePanel, Id::FinishSidePanel},
        {&FinishGradient, Id::FinishGradient},
        {&FinishText, Id::FinishText},
    };
    for (const auto& [control, id] : controls) control->SetId(static_cast<int>(id));
}

// Shared by the welcome and finish pages: a sunken 129 by 295 frame at the page's top left, with
// the gradient 2 pixels smaller in each dimension so it sits inside the frame's border.
void SetupForm::BuildSidePanel(Panel& side, GradientPanel& gradient, Panel& page) {
    side.Create(page, 8, 8, 129, 295, PanelEdge::Sunken);
    gradient.Create(side, 0, 0, 127, 293, true);
    gradient.SetColors(RgbColor(0x000000), RgbColor(0xFFFFFF));
    gradient.SetStyle(GradientStyle::Diamond);
    gradient.SetBackground(SystemColor(COLOR_WINDOWTEXT));
}

// All pages are children of the form. Every page but Welcome starts hidden, so the wizard opens on
// Welcome.
void SetupForm::BuildPages() {
    FinishPage.Create(Form, 0, 0, kClientWidth, 312);
    FinishPage.Hide();
    FinishShortcutLabel.Create(FinishPage, 152, 72, kFinishShortcutLabel);
    FinishShortcutLabel.Hide();
    FinishExitLabel.Create(FinishPage, 152, 88, kFinishExitLabel);
    // Both finish checkboxes start ticked but hidden; PrepareWizard shows each one only when the
    // script offers it.
    ReadmeCheck.Create(FinishPage, 152, 168, kReadmeCaption);
    ReadmeCheck.Hide();
    ReadmeCheck.SetChecked(true);
    RunCheck.Create(FinishPage, 152, 144, kRunCaption);
    RunCheck.Hide();
    RunCheck.SetChecked(true);
    BuildSidePanel(FinishSidePanel, FinishGradient, FinishPage);
    FinishText.Create(FinishPage, 152, 24, 321, 41, "");

    ProgressPage.Create(Form, 0, 48, 492, 264);
    ProgressPage.Hide();
    StatusCaption.Create(ProgressPage, 16, 212, kStatusCaption);
    StatusText.Create(ProgressPage, 64, 212, "");
    // With auto size off, the fixed 408 by 14 extent stays as set here whatever text SetStatus
    // writes.
    StatusText.SetAutoSize(false);
    StatusText.SetSize(408, 14);
    ProgressPanel.Create(ProgressPage, 16, 232, 458, 18, PanelEdge::Sunken);
    ProgressText.Create(ProgressPage, 16, 16, 458, 97, "");

    WelcomePage.Create(Form, 0, 0, kClientWidth, 312);
    WelcomeHint5.Create(WelcomePage, 152, 216, kWelcomeHint5);
    WelcomeHint2.Create(WelcomePage, 152, 152, kWelcomeHint2);
    WelcomeHint3.Create(WelcomePage, 152, 168, kWelcomeHint3);
    WelcomeHint4.Create(WelcomePage, 152, 184, kWelcomeHint4);
    WelcomeHint1.Create(WelcomePage, 152, 136, kWelcomeHint1);
    WelcomeHint6.Create(WelcomePage, 152, 232, kWelcomeHint6);
    WelcomeTitle.Create(WelcomePage, 152, 8, 326, 73, "");
    FontSpec titleFont = DefaultFontSpec();
    titleFont.Face = "Arial";
    titleFont.Height = 22;
    WelcomeTitle.SetFont(titleFont);
    BuildSidePanel(WelcomeSidePanel, WelcomeGradient, WelcomePage);
    WelcomeText.Create(WelcomePage, 152, 84, 326, 48, "");

    FolderPage.Create(Form, 0, 48, kClientWidth, 262);
    FolderPage.Hide();
    FolderLabel.Create(FolderPage, 16, 204, kFolderLabel);
    // From PrepareWizard on, this edit's text is the install folder; InstallFolder and
    // SetInstallFolder read and write it.
    FolderEdit.Create(FolderPage, 16, 224, 457);
    BrowseButton.Create(FolderPage, 392, 192, 81, 24, kBrowseCaption);
    FolderText.Create(FolderPage, 16, 16, 457, 53, "");

    ShortcutsPage.Create(Form, 0, 48, 492, 264);
    ShortcutsPage.Hide();
    GroupLabel.Create(ShortcutsPage, 16, 22, kGroupLabel);
    ExtraShortcutsLabel.Create(ShortcutsPage, 16, 92, kExtraShortcutsLabel);
    GroupEdit.Create(ShortcutsPage, 16, 40, 457);
    ShortcutBoxPanel.Create(ShortcutsPage, 12, 108, 129, 105);
    // The script names a place by its box's caption.
    TaskbarCheck.Create(ShortcutBoxPanel, 8, 80, ShortcutPlaceText(ShortcutPlace::Taskbar));
    DesktopCheck.Create(ShortcutBoxPanel, 8, 32, ShortcutPlaceText(ShortcutPlace::Desktop));
    // Programs and Desktop start ticked and all four start hidden; PrepareShortcutBoxes decides
    // which ones show, their ticks and their places.
    DesktopCheck.SetChecked(true);
    ProgramsCheck.Create(ShortcutBoxPanel, 8, 8, ShortcutPlaceText(ShortcutPlace::Programs));
    ProgramsCheck.SetChecked(true);
    StartMenuCheck.Create(ShortcutBoxPanel, 8, 56, ShortcutPlaceText(ShortcutPlace::StartMenu));
    for (CheckBox* box : {&TaskbarCheck, &DesktopCheck, &ProgramsCheck, &StartMenuCheck}) {
        box->Hide();
    }

    ReadyPage.Create(Form, 0, 48, 492, 264);
    ReadyPage.Hide();
    ReadyHint2.Create(ReadyPage, 16, 32, kReadyHint2);
    ReadyHint1.Create(ReadyPage, 16, 16, kReadyHint1);
    // Holds the text BuildSummary writes when the Ready page is entered.
    SummaryMemo.Create(ReadyPage, 16, 56, 456, 190, MemoScrollBars::Both);
    SummaryMemo.SetBackground(SystemColor(COLOR_BTNFACE));

    LicensePage.Create(Form, 0, 50, 492, 262);
    LicensePage.Hide();
    // PrepareWizard fills the licence text, font and colour.
    LicenseMemo.Create(LicensePage, 16, 10, 456, 196, MemoScrollBars::Vertical, "\r\n");
    LicenseMemo.SetBackground(SystemColor(COLOR_WINDOW));
    AcceptRadio.Create(LicensePage, 16, 214, kAcceptCaption);
    DeclineRadio.Create(LicensePage, 16, 234, kDeclineCaption);
    // Decline starts ticked, so Next stays disabled on the licence page until Accept is chosen.
    DeclineRadio.SetChecked(true);
}

// installer_ is set before the form shows, so the first-show work and IsOnFinish already see it.
void SetupForm::Show(InstallerState& installer) {
    installer_ = &installer;
    Form.Show();
}

// The edit's text is the install folder, whether PrepareWizard filled it or the user changed it.
std::string SetupForm::InstallFolder() {
    return FolderEdit.Text();
}
void SetupForm::SetInstallFolder(const std::string& folder) {
    FolderEdit.SetText(folder);
}
std::string SetupForm::ProgramGroup() {
    return GroupEdit.Text();
}

// Reports only the tick; a box hidden by the layout still answers with whatever tick it holds.
bool SetupForm::IsPlaceTicked(ShortcutPlace place) {
    switch (place) {
        case ShortcutPlace::Programs:
            return ProgramsCheck.IsChecked();
        case ShortcutPlace::StartMenu:
            return StartMenuCheck.IsChecked();
        case ShortcutPlace::Desktop:
            return DesktopCheck.IsChecked();
        case ShortcutPlace::Taskbar:
            return TaskbarCheck.IsChecked();
    }
    // Reached only for a value outside the four places.
    return false;
}

void SetupForm::SetStatus(const std::string& text) {
    StatusText.SetText(text);
    // The engine lets messages through only between files; show the text now.
    UpdateWindow(StatusText.Handle());
}

// Paints the bar at the given width and the fixed kProgressBarHeight, with the brush colour set in
// the constructor.
void SetupForm::DrawProgress(int width) {
    ProgressPanel.GetCanvas().DrawBar(width, kProgressBarHeight);
}

void SetupForm::PumpMessages() {
    ProcessPendingMessages();
}

// Set by AbandonInstallation; ShowProgressPage and MoveToFinishPage both check it.
bool SetupForm::CloseConfirmed() {
    return closeConfirmed_;
}

// Asks in two stages. When the blocking program is known, it offers to close it, and Yes returns
// CloseProgram; No, or no program name, falls through to the Retry or Cancel question.
BusyTargetAnswer SetupForm::AskAboutBusyTarget(const std::string& target,
                                               const std::string& runningProgram) {
    // In either message the file name stands on its own line, framed by blank lines.
    const std::wstring file = L"\r\n\r\n" + WidenCp1251(target) + L"\r\n\r\n";
    if (!runningProgram.empty()) {
        const std::wstring question = L"Программа «" + WidenCp1251(runningProgram) +
                                      L"» сейчас работает, и файл" + file +
                                      L"нельзя заменить.\r\n\r\nЗакрыть программу и "
                                      L"продолжить установку?";
        if (::MessageBoxW(Form.Handle(), question.c_str(), Form.WideText().c_str(),
                          MB_YESNO | MB_ICONQUESTION) == IDYES) {
            return BusyTargetAnswer::CloseProgram;
        }
    }
    const std::wstring question =
        L"Файл" + file +
        L"занят другой программой или защищён от записи, и заменить его нельзя. Закройте "
        L"программу, которая его использует, или снимите с файла атрибут «только чтение» и "
        L"повторите попытку.\r\n\r\nЕсли отменить установку сейчас, ничего не будет записано.";
    // Any answer but Retry, including closing the box, counts as Cancel.
    return ::MessageBoxW(Form.Handle(), question.c_str(), Form.WideText().c_str(),
                         MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY
               ? BusyTargetAnswer::Retry
               : BusyTargetAnswer::Cancel;
}

void SetupForm::MoveToFinishPage() {
    // After a confirmed close the program ends instead of showing the finish page.
    if (!closeConfirmed_) NextClick();
}

bool SetupForm::IsOnFinish() const {
    // Before the package is loaded the wizard is at its welcome page, whatever the flags.
    return installer_ && PageAtStep(PageStep, Flags()) == Page::Finish;
}

bool SetupForm::IsInstalling() const {
    return installing_;
}

// Only records the choice; once the installation returns, ShowProgressPage ends the wizard through
// onEnd.
void SetupForm::AbandonInstallation() {
    closeConfirmed_ = true;
}

void SetupForm::UndoStarted() {
    undoing_ = true;
    // Nothing is left to cancel; the page shows the undo until the wizard ends.
    CancelButton.SetEnabled(false);
}

bool SetupForm::IsUndoing() const {
    return undoing_;
}
