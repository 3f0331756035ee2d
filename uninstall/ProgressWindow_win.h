// The uninstaller's progress window: its caption as the question has it, a status line for the
// step under way, the item being removed and a bar by items. The removal runs on the window's
// own thread and lets the messages through after each item, so the program keeps to one
// thread. A close request asks whether to stop; the removal then ends after the current item.
//
// The window exists, hidden, from the start, so that a second start of the uninstaller finds
// the running one by its class (AlreadyRunning_win.h); it is shown only while the removal runs.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "common/Unique.h"
#include "uninstall/RemovalProgress.h"
#include "uninstall/Removal_win.h"

// Stable names and IDs, by which a second start and the tests find the window and its parts.
inline constexpr wchar_t kProgressWindowClass[] = L"Brisomel.UninstallProgress";
inline constexpr wchar_t kProgressBarClass[] = L"Brisomel.UninstallProgressBar";
enum ProgressWindowId { kStatusId = 101, kItemId = 102, kBarId = 103 };

class ProgressWindow : public RemovalObserver {
public:
    ProgressWindow() = default;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    ~ProgressWindow();

    // Makes the window, hidden; false when the system refuses (the removal then goes on
    // without it).
    bool Create(const std::wstring& caption);
    void SetCaption(const std::wstring& caption);
    // Shows the window with a status line, before the items are known (closing the program).
    void ShowStatus(const std::wstring& status);
    // The removal of total items begins.
    void Begin(size_t total);
    // Hidden again, before a report.
    void Hide() const;

    bool Next(RemovalStep step, const std::wstring& item) override;
    void Add(size_t items) override { count_.Add(items); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A close request: asks whether to stop.
    void OnClose();
    void Refresh(const wchar_t* status, const std::wstring& item);
    void Show();
    void PumpMessages();

    HWND window_ = nullptr;
    HWND status_ = nullptr;
    HWND item_ = nullptr;
    HWND bar_ = nullptr;
    std::wstring caption_;
    UniqueFont font_;
    ProgressCount count_{0};
    RemovalStep step_ = RemovalStep::Files;
    bool started_ = false;
    bool asking_ = false;
    bool stop_ = false;
    unsigned long long lastRefresh_ = 0;
};
