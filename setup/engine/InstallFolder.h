// The install folder as every installation step reads it.
#pragma once

#include <string>

class InstallContext;

// FolderEdit's text, made to end with a backslash; the change is written back into FolderEdit
// so the user sees the folder the way the files are installed.
std::string TakeInstallFolder(InstallContext& context);
