#include "InstallFolder.h"

#include "InstallContext.h"

std::string TakeInstallFolder(InstallContext& context) {
    std::string folder = context.InstallFolder();
    if (folder.empty() || folder.back() != '\\') {
        folder += '\\';
        context.SetInstallFolder(folder);
    }
    return folder;
}
