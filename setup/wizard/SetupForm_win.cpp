// Placeholder until the wizard lands.
#include "../SetupApp_win.h"

void BuildSetupForm(HWND) {}
void ShowWizard() {}
bool WizardIsOnFinish() { return false; }
HWND WizardWindow() { return nullptr; }
