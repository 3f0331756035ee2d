// Stands in for the wizard on the installation engine's side: the folder and group edits,
// the four shortcut boxes, a record of every status text, bar width and message pump, and the
// questions about busy targets with their answers.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "setup/engine/InstallContext.h"

class FakeContext : public InstallContext {
public:
    explicit FakeContext(std::string folder = {}) : Folder(std::move(folder)) {}

    std::string Folder;
    std::string Group = "Brisomel";
    bool Ticked[4] = {true, true, true, true};
    std::vector<std::string> Statuses;
    std::vector<int> Widths;
    int Pumps = 0;
    bool Finished = false;
    bool Undoing = false;
    // Called at every pump; a test may confirm the close from here, or let messages through.
    std::function<void(FakeContext&)> OnPump;
    bool CloseWasConfirmed = false;
    // Every question about a target that cannot be replaced: the target and the running
    // program offered for closing (empty when none). OnBusyTarget answers; Cancel without it.
    struct BusyQuestion {
        std::string Target;
        std::string RunningProgram;
    };
    std::vector<BusyQuestion> BusyQuestions;
    std::function<BusyTargetAnswer(FakeContext&)> OnBusyTarget;

    std::string InstallFolder() override { return Folder; }
    void SetInstallFolder(const std::string& folder) override { Folder = folder; }
    std::string ProgramGroup() override { return Group; }
    bool IsPlaceTicked(ShortcutPlace place) override { return Ticked[static_cast<int>(place)]; }
    void SetStatus(const std::string& text) override { Statuses.push_back(text); }
    void DrawProgress(int width) override { Widths.push_back(width); }
    void PumpMessages() override {
        ++Pumps;
        if (OnPump) OnPump(*this);
    }
    bool CloseConfirmed() override { return CloseWasConfirmed; }
    BusyTargetAnswer AskAboutBusyTarget(const std::string& target,
                                        const std::string& runningProgram) override {
        BusyQuestions.push_back({target, runningProgram});
        return OnBusyTarget ? OnBusyTarget(*this) : BusyTargetAnswer::Cancel;
    }
    void MoveToFinishPage() override { Finished = true; }
    void UndoStarted() override { Undoing = true; }
};
