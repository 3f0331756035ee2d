// Which keys the uninstaller may take away once empty: a program's own branch only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/Cp1251.h"
#include "format/SystemText.h"
#include "uninstall/RegistryCleanup.h"

// The expected list runs from the given key up through its parents, deepest first, and stops below
// the shared Software or Software\Wow6432Node level; a leading backslash is dropped from the
// result.
TEST(RegistryCleanup, RemovesEmptyKeysOnlyInAProgramsOwnBranch) {
    struct Case {
        const char* root;
        std::u16string keyPath;
        // An empty list means neither the key nor any of its parents may be removed.
        std::vector<std::u16string> removable;
    } cases[] = {
        {"HKEY_CURRENT_USER",
         u"Software\\Tolvane\\Brisomel\\Options",
         {u"Software\\Tolvane\\Brisomel\\Options", u"Software\\Tolvane\\Brisomel",
          u"Software\\Tolvane"}},
        {"HKEY_LOCAL_MACHINE", u"\\SOFTWARE\\Tolvane", {u"SOFTWARE\\Tolvane"}},
        {"HKEY_LOCAL_MACHINE",
         u"SOFTWARE\\Wow6432Node\\Tolvane\\Часы",
         {u"SOFTWARE\\Wow6432Node\\Tolvane\\Часы", u"SOFTWARE\\Wow6432Node\\Tolvane"}},
        // Keys every program shares stay, even when empty.
        {"HKEY_LOCAL_MACHINE", u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", {}},
        {"HKEY_CURRENT_USER", u"Software\\microsoft\\Windows\\CurrentVersion\\RunOnce", {}},
        {"HKEY_LOCAL_MACHINE",
         u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run",
         {}},
        {"HKEY_CURRENT_USER", u"Software\\Classes\\.brs", {}},
        {"HKEY_LOCAL_MACHINE", u"SOFTWARE\\Policies\\Tolvane", {}},
        {"HKEY_CURRENT_USER", u"Software", {}},
        {"HKEY_CURRENT_USER", u"Software\\Wow6432Node", {}},
        {"HKEY_CURRENT_USER", u"", {}},
        {"HKEY_CURRENT_USER", u"Environment", {}},
        {"HKEY_LOCAL_MACHINE", u"SYSTEM\\CurrentControlSet\\Services\\Tolvane", {}},
        // Other roots, and root names setup does not know, keep everything.
        {"HKEY_CLASSES_ROOT", u"Tolvane.Clock\\shell\\open", {}},
        {"HKEY_USERS", u".DEFAULT\\Software\\Tolvane", {}},
        {"hkey_current_user", u"Software\\Tolvane", {}},
    };
    for (const Case& c : cases) {
        // The key path is converted through code page 1251 to UTF-8, so a Cyrillic name appears
        // readably in the failure trace.
        SCOPED_TRACE(std::string(c.root) + "\\" + Cp1251ToUtf8(SystemTextToCp1251(c.keyPath)));
        // Whole lists are compared, so both the order from deepest key upward and the number of
        // keys matter.
        EXPECT_EQ(KeysRemovableWhenEmpty(c.root, c.keyPath), c.removable);
    }
}
