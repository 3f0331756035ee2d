#include <gtest/gtest.h>

#include "setup/engine/InstallFolder.h"

// A relative or empty folder used to install into the current drive's root or the current
// directory; only absolute folders pass.
TEST(InstallFolder, OnlyAbsoluteFoldersPass) {
    struct Case {
        const char* folder;
        bool absolute;
    } cases[] = {
        {"C:\\Program Files\\Clock", true},
        {"d:\\", true},
        {"C:/Apps", true},
        {"\\\\server\\share", true},
        {"\\\\server\\share\\Clock\\", true},
        {"", false},
        {"C:", false},
        {"C:Apps", false},
        {"Apps\\Clock", false},
        {"\\Apps", false},
        {"1:\\Apps", false},
        {" C:\\Apps", false},
        {"\\\\server", false},
        {"\\\\server\\", false},
        {"\\\\\\share", false},
        {"\\\\server\\\\share", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(IsAbsoluteFolder(c.folder), c.absolute);
    }
}
