// Stands in for the wizard on the installation engine's side: the folder and group edits,
// the four shortcut boxes, a record of every status text, bar width, message pump and status
// pause (which takes no time here), and the questions about busy targets with their answers.
#pragma once

#include <functional>
#include <ostream>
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
    // The file last written was said to be the last one.
    bool LastFileShown = false;
    // Every status held for a person to read: the text and bar that stood, and for how long.
    struct Hold {
        std::string Status;
        int Width = 0;
        unsigned Ms = 0;
        bool operator==(const Hold&) const = default;
        friend void PrintTo(const Hold& hold, std::ostream* out) {
            *out << '{' << hold.Status << ", " << hold.Width << ", " << hold.Ms << '}';
        }
    };
    std::vector<Hold> Held;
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
    // Every file, as though a frame were due at each.
    void ShowFileWritten(const std::string& name, int width, bool lastFile) override {
        DrawProgress(width);
        SetStatus(name);
        PumpMessages();
        LastFileShown = lastFile;
    }
    void HoldStatus(unsigned ms) override {
        Held.push_back({Statuses.empty() ? std::string() : Statuses.back(),
                        Widths.empty() ? 0 : Widths.back(), ms});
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
