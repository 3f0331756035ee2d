// SetupForm's handlers: filling the pages from the script, the page transitions, the summary,
// and the installing and finish pages.
#include <optional>
#include <string>

#include "format/Cp1251.h"
#include "format/FontBlock.h"
#include "format/PackageScript.h"
#include "format/ValueForms.h"
#include "setup/controls/ErrorReport_win.h"
#include "setup/engine/Folders_win.h"
#include "setup/engine/InstallFolder.h"
#include "setup/engine/Installation_win.h"
#include "setup/wizard/FolderChooser_win.h"
#include "setup/wizard/LaunchCommand_win.h"
#include "setup/wizard/SetupForm_win.h"
#include "setup/wizard/ShortcutBoxes.h"
#include "setup/wizard/Summary.h"
#include "setup/wizard/WizardTexts.h"

namespace {

// Takes visibility as well as the tick, because a box the layout hides can still hold a tick.
SummaryBox BoxState(const CheckBox& box) {
    return {box.IsChecked(), box.IsVisible()};
}

// Only the top moves; the box keeps the left edge BuildPages gave it.
void PlaceBox(CheckBox& box, const ShortcutBox& layout) {
    box.SetVisible(layout.Visible);
    box.SetChecked(layout.Checked);
    box.SetPosition(box.Left(), layout.Top);
}

// The install folder and the program group's folder travel as cp1251 text: a folder with any
// other character would become "?", which no folder name may hold, and the installation would
// fail halfway.
std::optional<std::string> FolderInCp1251(const std::wstring& folder) {
    // Any character with no cp1251 form makes the encoding fail, and the caller gets nullopt
    // instead of text.
    Result<std::string> encoded = EncodeCp1251(Portable(folder));
    if (!encoded) return std::nullopt;
    return std::move(*encoded);
}

void RefuseFolderCharacters(HWND owner, const std::wstring& caption) {
    MessageBoxW(owner,
                L"Имя этой директории содержит знаки, которые программа установки не может "
                L"использовать. Выберите другую директорию.",
                caption.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace

// Expands the header line's path macro against FolderEdit's text at the moment of the call; a
// failed expansion is passed to ReportSetupError.
std::string SetupForm::ExpandedHeader(Line line) const {
    Result<std::string> expanded = ExpandPathMacro(Header(line), FolderEdit.Text());
    if (!expanded) ReportSetupError(expanded.Error());
    return std::move(*expanded);
}

// Reread from the header on every call; NextClick takes one copy so the page lookup and the
// transition use the same flags.
PageFlags SetupForm::Flags() const {
    return FlagsFromHeader(Header(Line::ShowLicense), Header(Line::CreateShortcuts));
}

// Finish, and any value outside the enum, falls through to FinishPage.
Panel& SetupForm::PagePanel(Page page) {
    switch (page) {
        case Page::Welcome:
            return WelcomePage;
        case Page::License:
            return LicensePage;
        case Page::Folder:
            return FolderPage;
        case Page::Shortcuts:
            return ShortcutsPage;
        case Page::Ready:
            return ReadyPage;
        case Page::Progress:
            return ProgressPage;
        case Page::Finish:
            break;
    }
    return FinishPage;
}

// Leaves NextButton's caption alone; ShowReadyPage and the transitions' RestoreNextCaption handle
// it.
void SetupForm::SetHeader(Page page) {
    PageHeader header = HeaderOf(page);
    HeaderTitle.SetText(header.Title);
    HeaderSubtitle.SetText(header.Subtitle);
}

// Runs on the form's first show. It optionally launches the start program, fills the texts from
// the script, lays out the shortcut boxes and sets PageStep to 0, which is Welcome in every
// sequence.
void SetupForm::PrepareWizard() {
    if (IsFlagOn(Header(Line::RunAtStart))) {
        // This expansion happens before FolderEdit is filled below, so a folder macro here sees
        // FolderEdit's text as it stands at this point.
        LaunchCommand(ExpandedHeader(Line::StartProgram), Header(Line::StartParameters));
    }
    Form.SetText(Header(Line::WizardCaption));

    ProgramNameTexts texts = BuildProgramNameTexts(Header(Line::ProgramName));
    WelcomeTitle.SetText(texts.WelcomeTitle);
    WelcomeText.SetText(texts.WelcomeText);
    FolderText.SetText(texts.FolderText);
    ProgressText.SetText(texts.ProgressText);
    FinishText.SetText(texts.FinishText);

    LicenseMemo.SetText(Script().LicenseText);
    const Result<FontBlock> read = ReadFontBlock(Script(), Line::LicenseFontSize);
    if (!read) ReportSetupError(read.Error());
    const FontBlock& font = *read;
    LicenseMemo.SetFont(FontSpecOf(font));
    LicenseMemo.SetTextColor(font.Color);

    // From here on the install folder is FolderEdit's text: the user's choice, which every
    // installation step reads.
    FolderEdit.SetText(ExpandedHeader(Line::InstallFolder));
    GroupEdit.SetText(Header(Line::ProgramGroup));
    // Shown only from LeaveWelcome on, and hidden again by ShowFinishPage.
    CompanyLabel.SetText(Header(Line::AuthorText) + " ");
    CompanyLabel.Hide();

    // Without shortcuts the four boxes stay hidden, as BuildPages left them.
    if (IsFlagOn(Header(Line::CreateShortcuts))) PrepareShortcutBoxes();
    RunCheck.SetVisible(IsFlagOn(Header(Line::OfferRunCheck)));
    ReadmeCheck.SetVisible(IsFlagOn(Header(Line::OfferReadmeCheck)));
    PageStep = 0;
}

void SetupForm::PrepareShortcutBoxes() {
    const Result<int32_t> count = ParseInteger(Header(Line::ShortcutCount));
    if (!count) ReportSetupError(count.Error());
    ShortcutBoxLayout layout = LayoutShortcutBoxes(Script(), *count);
    PlaceBox(ProgramsCheck, layout.Programs);
    PlaceBox(StartMenuCheck, layout.StartMenu);
    PlaceBox(DesktopCheck, layout.Desktop);
    PlaceBox(TaskbarCheck, layout.Taskbar);
    GroupLabel.SetVisible(layout.GroupVisible);
    GroupEdit.SetVisible(layout.GroupVisible);
    ExtraShortcutsLabel.SetPosition(ExtraShortcutsLabel.Left(), layout.ExtraShortcutsLabelTop);
    ShortcutBoxPanel.SetPosition(ShortcutBoxPanel.Left(), layout.BoxPanelTop);
}

// Checks the page being left before PageStep moves, so a refusal leaves the wizard where it was.
// Example: with both flags, step 2 is Folder; a valid folder makes PageStep 3, and the transition
// hides Folder and shows Shortcuts.
void SetupForm::NextClick() {
    PageFlags flags = Flags();
    const Page page = PageAtStep(PageStep, flags);
    if ((page == Page::Folder && RefuseFolder()) || (page == Page::Shortcuts && RefuseGroup())) {
        return;
    }
    ++PageStep;
    Apply(NextTransition(PageStep, flags));
}

// No check here: what was typed on the page being left is checked again only when Next is pressed.
void SetupForm::BackClick() {
    --PageStep;
    Apply(BackTransition(PageStep, Flags()));
}

// Panels change first, then the buttons and focus, and only then the longer-running moves. That
// way the installing page is showing, with Next and Back hidden, before the installation runs
// inside this call.
void SetupForm::Apply(const Transition& transition) {
    switch (transition.Kind) {
        case Move::Nothing:
            break;
        case Move::LeaveWelcome:
            WelcomePage.Hide();
            PagePanel(transition.To).Show();
            HeaderPanel.Show();
            HeaderLine.Show();
            SetHeader(transition.To);
            CompanyLabel.Show();
            // Indents the bottom line while the company label shows; ShowFinishPage moves it back
            // to 0.
            BottomLine.SetPosition(10, BottomLine.Top());
            break;
        case Move::Forward:
        case Move::Backward:
            PagePanel(transition.From).Hide();
            PagePanel(transition.To).Show();
            SetHeader(transition.To);
            break;
        case Move::ShowProgressPage:
        case Move::ShowFinishPage:
        case Move::RunFinishActions:
            break;
    }
    if (transition.DisableNext) NextButton.SetEnabled(false);
    if (transition.Back != BackChange::Keep) {
        BackButton.SetEnabled(transition.Back == BackChange::Enable);
    }
    if (transition.RestoreNextCaption) NextButton.SetText(kNextCaption);

    KeepFocus();

    switch (transition.Kind) {
        case Move::Forward:
            if (transition.To == Page::Ready) ShowReadyPage();
            break;
        case Move::ShowProgressPage:
            ShowProgressPage();
            break;
        case Move::ShowFinishPage:
            ShowFinishPage();
            break;
        case Move::RunFinishActions:
            RunFinishActions();
            break;
        default:
            break;
    }
}

// If the focus already sits on a visible, enabled control it stays. Otherwise this tries Next,
// then whichever licence radio is ticked, then Cancel, and focuses the first one that is visible
// and enabled.
void SetupForm::KeepFocus() {
    // Keys reach the wizard only while one of its controls has the focus; a button that was
    // just disabled or hidden drops it, and Enter and Escape would stop working.
    HWND focus = GetFocus();
    if (focus && IsWindowVisible(focus) && IsWindowEnabled(focus)) return;
    RadioButton& choice = AcceptRadio.IsChecked() ? AcceptRadio : DeclineRadio;
    for (Control* control : {static_cast<Control*>(&NextButton), static_cast<Control*>(&choice),
                             static_cast<Control*>(&CancelButton)}) {
        if (IsWindowVisible(control->Handle()) && control->IsEnabled()) {
            control->Focus();
            return;
        }
    }
}

// Returns true to refuse. The cp1251 check comes first because IsAbsoluteFolder works on the
// encoded text.
bool SetupForm::RefuseFolder() {
    // The typed text stays as it is, for the user to correct.
    const std::optional<std::string> folder = FolderInCp1251(FolderEdit.WideText());
    if (!folder) {
        RefuseFolderCharacters(Form.Handle(), Form.WideText());
        return true;
    }
    if (IsAbsoluteFolder(*folder)) return false;
    MessageBoxW(Form.Handle(),
                L"Укажите полный путь к директории установки, начиная с буквы диска, "
                L"например: C:\\Program Files\\Программа",
                Form.WideText().c_str(), MB_OK | MB_ICONWARNING);
    return true;
}

bool SetupForm::RefuseGroup() {
    // The typed text stays as it is, for the user to correct.
    if (FolderInCp1251(GroupEdit.WideText())) return false;
    MessageBoxW(Form.Handle(),
                L"Имя программной группы содержит знаки, которые программа установки не может "
                L"использовать. Выберите другое имя.",
                Form.WideText().c_str(), MB_OK | MB_ICONWARNING);
    return true;
}

// Both radios share this handler; Next is enabled only while Accept is ticked.
void SetupForm::LicenseChoiceClick() {
    NextButton.SetEnabled(AcceptRadio.IsChecked());
}

// A cancelled dialog or an unencodable choice leaves FolderEdit unchanged.
void SetupForm::BrowseClick() {
    std::optional<std::wstring> chosen = ChooseFolder(Form.Handle(), FolderEdit.WideText());
    if (!chosen) return;
    const std::optional<std::string> folder = FolderInCp1251(*chosen);
    if (!folder) {
        RefuseFolderCharacters(Form.Handle(), Form.WideText());
        return;
    }
    FolderEdit.SetText(*folder);
}

// Apply has already set the header. This also builds the summary from the current choices and
// gives Next the install caption.
void SetupForm::ShowReadyPage() {
    BuildSummary();
    SetHeader(Page::Ready);
    NextButton.SetText(HeaderOf(Page::Ready).NextCaption);
}

void SetupForm::BuildSummary() {
    SummaryChoices choices{FolderEdit.Text(),        IsFlagOn(Header(Line::CreateShortcuts)),
                           GroupEdit.Text(),         BoxState(ProgramsCheck),
                           BoxState(StartMenuCheck), BoxState(DesktopCheck),
                           BoxState(TaskbarCheck)};
    SummaryMemo.SetText(BuildSummaryText(choices));
}

// Runs the whole installation synchronously inside the Next press; installing_ is true only while
// it runs, and IsInstalling reports that.
void SetupForm::ShowProgressPage() {
    ReadyPage.Hide();
    ProgressPage.Show();
    NextButton.Hide();
    BackButton.Hide();
    SetHeader(Page::Progress);
    KeepFocus();

    installing_ = true;
    const Result<InstallOutcome> outcome = RunInstallation(*installer_, *this);
    if (!outcome) ReportSetupError(outcome.Error());
    installing_ = false;
    // An unfinished installation, or a close confirmed during it, ends the wizard through onEnd
    // instead of showing the finish page.
    if (*outcome != InstallOutcome::Finished || closeConfirmed_) {
        if (onEnd) onEnd();
        return;
    }
    // The installation moves the wizard on as its last step; should it return without doing
    // so, the user must still get past the installing page.
    if (PageAtStep(PageStep, Flags()) == Page::Progress) NextClick();
}

void SetupForm::ShowFinishPage() {
    ProgressPage.Hide();
    FinishPage.Show();
    CompanyLabel.Hide();
    BottomLine.SetPosition(0, BottomLine.Top());
    // Without a visible, ticked Programs box, the exit label moves up into the shortcut label's
    // place so no gap is left.
    if (ProgramsCheck.IsChecked() && ProgramsCheck.IsVisible()) {
        FinishShortcutLabel.Show();
    } else {
        FinishExitLabel.SetPosition(FinishExitLabel.Left(), FinishShortcutLabel.Top());
    }
    HeaderPanel.Hide();
    HeaderLine.Hide();
    NextButton.Show();
    NextButton.Focus();
    // Next becomes the finish button; its next press reaches RunFinishActions through the table.
    NextButton.SetText(kFinishCaption);
    CancelButton.Hide();
}
