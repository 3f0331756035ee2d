// Base of every control: one window, its font and its colours. Kinds built on the system's
// window classes (edit, button) derive from it directly; kinds that paint themselves derive
// from WindowBase.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/Unique.h"
#include "setup/WideCp1251_win.h"
#include "setup/controls/Color_win.h"
#include "setup/controls/Font_win.h"

class Button;
class Window;

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const noexcept { return hwnd_; }
    // A child window's ID. Each gets one at creation, unique for the process; a window whose
    // controls are looked up from outside gives them fixed ones.
    void SetId(int id);
    // Destroys the window now (its children and owned windows with it).
    void Destroy();
    // The control object behind one of our windows, or null for any other window.
    static Control* FromHandle(HWND window) noexcept;
    // The control as one of the kinds the keyboard handling looks for, or null when it is of
    // another kind (the setup program is built without run-time type information).
    virtual Window* AsWindow() noexcept { return nullptr; }
    virtual Button* AsButton() noexcept { return nullptr; }
    virtual bool IsRadioButton() const noexcept { return false; }

    // Position and size in the parent's client coordinates (the screen for a top-level window).
    void SetBounds(int x, int y, int width, int height);
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    RECT Bounds() const;
    int Left() const { return Bounds().left; }
    int Top() const { return Bounds().top; }
    int Width() const;
    int Height() const;
    SIZE ClientSize() const;

    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The control's own visibility flag, whatever its parents'.
    bool IsVisible() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void Focus();

    // Texts are cp1251 bytes; characters outside the code page read back as '?'.
    virtual void SetText(std::string_view cp1251);
    std::string Text() const;
    std::wstring WideText() const;

    virtual void SetFont(const FontSpec& font);
    HFONT Font() const;
    void SetTextColor(ScriptColor color);
    COLORREF TextColor() const;
    void SetBackground(ScriptColor color);
    // The control's own background, or else the kind's default (its parent's, for most).
    COLORREF BackgroundColor() const;
    HBRUSH BackgroundBrush() const;
    void Invalidate();

protected:
    // Creates the window; a control of ours (WindowBase) receives createParam at WM_NCCREATE.
    void CreateHandle(HWND parent, const wchar_t* className, std::wstring_view text, DWORD style,
                      DWORD exStyle, int x, int y, int width, int height,
                      void* createParam = nullptr);
    Control* ParentControl() const;
    // A top-level window or a control that is not transparent chooses its own default.
    virtual std::optional<ScriptColor> DefaultBackground() const { return std::nullopt; }
    // The parent's WM_COMMAND for this control.
    virtual void OnCommand(WORD /*notification*/) {}
    // The parent's WM_CTLCOLOR* for this control: text and background colour, and the brush.
    virtual HBRUSH OnControlColor(HDC dc);

private:
    friend class WindowBase;
    void Attach(HWND window) noexcept;
    void Detach() noexcept;

    HWND hwnd_ = nullptr;
    UniqueFont font_;
    std::optional<ScriptColor> textColor_;
    std::optional<ScriptColor> background_;
    UniqueBrush backgroundBrush_;
};
