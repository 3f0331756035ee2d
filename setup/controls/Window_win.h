// Top-level window (form): caption, client size, frame, icon, cursor, close request, default
// and cancel buttons.
#pragma once

#include <functional>

#include "setup/controls/Button_win.h"
#include "setup/controls/WindowBase_win.h"

enum class WindowFrame {
    Dialog,  // caption, system menu and close box; no minimise or maximise box; thin border
    None,    // no caption, border or system menu
};

class Window : public WindowBase {
public:
    Window* AsWindow() noexcept override { return this; }
    // Creates the window hidden at (0, 0), owned by owner (may be null).
    void Create(HWND owner, const wchar_t* className, std::string_view caption, int clientWidth,
                int clientHeight, WindowFrame frame);
    // Centres the whole window, frame included, on the screen.
    void CenterOnScreen();
    // The user cannot resize the window: its present size becomes its minimum and maximum
    // tracking size.
    void MakeFixedSize();
    // Icon resource of the program's own file, large and small.
    void SetIcon(const wchar_t* resourceName);
    // The cursor over the whole window, its controls included.
    void SetCursor(HCURSOR cursor);
    // Enter presses the default button while it is visible and enabled (unless another push
    // button has the focus); Escape presses the cancel button while it is visible and enabled.
    void SetDefaultButton(Button& button);
    void SetCancelButton(Button& button);
    // Covers the whole screen, in the maximised state; a hidden window stays hidden until
    // shown, and is then shown maximised.
    void Maximize();
    void SetVisible(bool visible) override;
    // Shows the window without taking the activation from the window that has it.
    void ShowInactive();
    // Brings the window to the foreground.
    void BringToFront();
    // Posts a close request, which onCloseQuery answers.
    void RequestClose();

    // Answers a close request: false refuses it. Without a handler the window closes.
    std::function<bool()> onCloseQuery;
    // Runs once, when the window is first shown (before it appears).
    std::function<void()> onFirstShow;
    std::function<void()> onDestroy;
    // After the client area changed size.
    std::function<void()> onResize;
    // When the window becomes the active window.
    std::function<void()> onActivate;

    // For the message loop: the keys above, and Tab between controls. True when the message
    // was handled.
    static bool TranslateDialogKey(MSG& message);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::optional<ScriptColor> DefaultBackground() const override {
        return SystemColor(COLOR_BTNFACE);
    }

private:
    Button* defaultButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    HCURSOR cursor_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool firstShowDone_ = false;
    bool maximizeOnShow_ = false;
    bool fixedSize_ = false;
    SIZE trackSize_{};
};
