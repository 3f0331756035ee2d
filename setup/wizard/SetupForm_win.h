// The wizard window "SetupForm": one object owning the window and every control on it, each
// a named field. The pages are panels stacked in one window and switched by the transition
// tables of PageFlow.h. The installation engine works through its InstallContext side.
// Whatever the wizard does to other windows goes through the callbacks its builder sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "format/PackageScript.h"
#include "setup/controls/Controls_win.h"
#include "setup/engine/InstallContext.h"
#include "setup/engine/InstallerState_win.h"
#include "setup/wizard/PageFlow.h"

class SetupForm final : public InstallContext {
public:
    // Builds the window and all its controls, hidden.
    explicit SetupForm(HWND parent);

    // Shows the wizard for the loaded package, which stays its owner's and outlives the wizard;
    // the first showing fills the pages from its script. The installing page installs from it.
    void Show(InstallerState& installer);

    // InstallContext, for the installation engine.
    std::string InstallFolder() override;
    void SetInstallFolder(const std::string& folder) override;
    std::string ProgramGroup() override;
    bool IsPlaceTicked(ShortcutPlace place) override;
    void SetStatus(const std::string& text) override;
    void DrawProgress(int width) override;
    void PumpMessages() override;
    // AbandonInstallation was called; the engine stops on it, and no close request is asked
    // about after it.
    bool CloseConfirmed() override;
    BusyTargetAnswer AskAboutBusyTarget(const std::string& target,
                                        const std::string& runningProgram) override;
    void MoveToFinishPage() override;
    void UndoStarted() override;

    // The page flow is at its finish page (or past it, once "Готово" was pressed).
    bool IsOnFinish() const;
    // The installing page runs the installation, which lets messages through, so a close
    // request can arrive meanwhile.
    bool IsInstalling() const;
    // The user confirmed closing while the installation runs: the installation stops after its
    // current file and undoes what it wrote, and onEnd follows once it has returned.
    void AbandonInstallation();
    // The installation undoes what it wrote; close requests are refused without a question.
    bool IsUndoing() const;

    // "Готово" was pressed: runs first among the finish actions, before the wizard hides.
    std::function<void()> onFinishActions;
    // The wizard is done without the finish actions (an installation the user stopped, by a
    // confirmed close or by cancelling at a busy target, has returned).
    std::function<void()> onEnd;

    Window Form;
    ImageList HeaderImages;

    Label CompanyLabel;
    Panel HeaderPanel;
    Label HeaderTitle;
    Label HeaderSubtitle;
    Picture HeaderIcon;
    Panel HeaderLine;
    Button NextButton;
    Button CancelButton;
    Button BackButton;
    Panel BottomLine;

    Panel FinishPage;
    Label FinishShortcutLabel;
    Label FinishExitLabel;
    CheckBox ReadmeCheck;
    CheckBox RunCheck;
    Panel FinishSidePanel;
    GradientPanel FinishGradient;
    ReadOnlyText FinishText;

    Panel ProgressPage;
    Label StatusCaption;
    Label StatusText;
    Panel ProgressPanel;
    ReadOnlyText ProgressText;

    Panel WelcomePage;
    Label WelcomeHint5;
    Label WelcomeHint2;
    Label WelcomeHint3;
    Label WelcomeHint4;
    Label WelcomeHint1;
    Label WelcomeHint6;
    ReadOnlyText WelcomeTitle;
    Panel WelcomeSidePanel;
    GradientPanel WelcomeGradient;
    ReadOnlyText WelcomeText;

    Panel FolderPage;
    Label FolderLabel;
    Edit FolderEdit;
    Button BrowseButton;
    ReadOnlyText FolderText;

    Panel ShortcutsPage;
    Label GroupLabel;
    Label ExtraShortcutsLabel;
    Edit GroupEdit;
    Panel ShortcutBoxPanel;
    CheckBox TaskbarCheck;
    CheckBox DesktopCheck;
    CheckBox ProgramsCheck;
    CheckBox StartMenuCheck;

    Panel ReadyPage;
    Label ReadyHint2;
    Label ReadyHint1;
    Memo SummaryMemo;

    Panel LicensePage;
    Memo LicenseMemo;
    RadioButton AcceptRadio;
    RadioButton DeclineRadio;

    uint8_t PageStep = 0;

private:
    void BuildPages();
    // Each control's fixed ID (WizardControlIds.h), by which tests and tools find it.
    void AssignControlIds();
    void BuildSidePanel(Panel& side, GradientPanel& gradient, Panel& page);

    // Page flow (SetupFormHandlers_win.cpp).
    const PackageScript& Script() const { return installer_->Script; }
    const std::string& Header(Line line) const { return Script().Header(line); }
    // The header line with its path macro expanded against the folder edit; a folder that
    // cannot be looked up goes to the last-resort report.
    std::string ExpandedHeader(Line line) const;
    void PrepareWizard();
    void PrepareShortcutBoxes();
    void NextClick();
    void BackClick();
    void LicenseChoiceClick();
    void ShowReadyPage();
    void BuildSummary();
    void ShowProgressPage();
    void ShowFinishPage();
    void BrowseClick();
    // The folder page's check before Next: a folder cp1251 cannot write, or one that is not
    // absolute, is refused with a message. True when refused.
    bool RefuseFolder();
    // The shortcuts page's check before Next: a program group cp1251 cannot write is refused
    // with a message. True when refused.
    bool RefuseGroup();
    void Apply(const Transition& transition);
    void KeepFocus();
    void SetHeader(Page page);
    Panel& PagePanel(Page page);
    PageFlags Flags() const;

    // Finish actions (FinishActions_win.cpp).
    void RunFinishActions();

    // The loaded package, from the first showing on.
    InstallerState* installer_ = nullptr;
    bool installing_ = false;
    bool closeConfirmed_ = false;
    bool undoing_ = false;
};
