// The setup program's program-wide references: each window object exists once, from start
// to end, and the modules reach each other only through these functions.
#pragma once

#include <windows.h>

struct PackageScript;
struct PackageCopy;

// Start-up and package (setup/package).
PackageScript& Script();         // InstallerState's lists, filled by LoadPackage
PackageCopy& HeldPackageCopy();  // written by LoadPackage, read and deleted by the installation
HWND ApplicationWindow();        // carries the taskbar entry "Setup"; owner of the other windows
void EndSetup();                 // posts a close request to the splash window, the main window
void HideBackground();           // the "Ground" window; hiding it when not shown changes nothing

// Wizard (setup/wizard).
void BuildSetupForm(HWND parent);
void ShowWizard();  // shows the wizard and brings it forward; the first showing runs PrepareWizard
bool WizardIsOnFinish();  // NextButton reads "Готово"
HWND WizardWindow();
