// What check boxes and radio buttons share: the check state, the click, and sizing to the
// text.
#pragma once

#include <functional>

#include "setup/controls/Control_win.h"

class CheckableButton : public Control {
public:
    bool IsChecked() const;
    void SetChecked(bool checked);
    void SetText(std::string_view cp1251) override;
    void SetFont(const FontSpec& font) override;

    // After the system has changed the check state.
    std::function<void()> onClick;

protected:
    void CreateButton(Control& parent, int x, int y, std::string_view text, DWORD style);
    void OnCommand(WORD notification) override;

private:
    void FitToText();
};
