// Who may change a folder by its access control list, as the uninstaller judges the install
// folder before it asks, and the security of the folder its copy of itself runs from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uninstall/FolderSecurity.h"

namespace {

constexpr char16_t kEveryone[] = u"S-1-1-0";
constexpr char16_t kAuthenticatedUsers[] = u"S-1-5-11";
constexpr char16_t kInteractive[] = u"S-1-5-4";
constexpr char16_t kUsers[] = u"S-1-5-32-545";
constexpr char16_t kAdministrators[] = u"S-1-5-32-544";
constexpr char16_t kSystem[] = u"S-1-5-18";
constexpr char16_t kSomeUser[] = u"S-1-5-21-1-2-3-1001";

// Rights as Windows writes them.
constexpr uint32_t kFullControl = 0x1F01FF;
constexpr uint32_t kModify = 0x1301BF;
constexpr uint32_t kReadAndExecute = 0x1200A9;
constexpr uint32_t kAddFile = 0x2;
constexpr uint32_t kAddFolder = 0x4;
constexpr uint32_t kDeleteChild = 0x40;
constexpr uint32_t kDelete = 0x10000;
constexpr uint32_t kWriteDac = 0x40000;
constexpr uint32_t kWriteAttributes = 0x100;
constexpr uint32_t kGenericAll = 0x10000000;
constexpr uint32_t kGenericWrite = 0x40000000;

AccessEntry Allow(const char16_t* sid, uint32_t mask) {
    return {true, mask, true, true, sid};
}
AccessEntry Deny(const char16_t* sid, uint32_t mask) {
    return {false, mask, true, true, sid};
}
// Only for the folder itself, not passed on.
AccessEntry AllowHere(const char16_t* sid, uint32_t mask) {
    return {true, mask, true, false, sid};
}
// Inherit-only, passed on to files and folders inside.
AccessEntry AllowInside(const char16_t* sid, uint32_t mask, bool files) {
    return {true, mask, false, files, sid};
}

// Program Files and a folder setup protects: administrators may change it, users only read.
std::vector<AccessEntry> Protected() {
    return {Allow(kSystem, kFullControl), Allow(kAdministrators, kFullControl),
            Allow(kUsers, kReadAndExecute)};
}

}  // namespace

TEST(FolderSecurity, TellsWhenStandardUsersMayWrite) {
    auto with = [](std::vector<AccessEntry> entries, std::vector<AccessEntry> more) {
        entries.insert(entries.end(), more.begin(), more.end());
        return entries;
    };
    struct Case {
        const char* name;
        std::vector<AccessEntry> entries;
        bool loose;
    } cases[] = {
        // Protected
        {"protected as Program Files", Protected(), false},
        {"a user of its own, not every standard user",
         with(Protected(), {Allow(kSomeUser, kModify)}), false},
        {"attributes only", with(Protected(), {Allow(kUsers, kWriteAttributes)}), false},
        {"empty list", {}, false},
        // Loose, by each group every standard user holds
        {"a drive root's folder: Authenticated Users may modify",
         with(Protected(), {Allow(kAuthenticatedUsers, kModify)}), true},
        {"Everyone full control", {Allow(kEveryone, kFullControl)}, true},
        {"INTERACTIVE may add files", with(Protected(), {AllowHere(kInteractive, kAddFile)}), true},
        {"Users may add folders", with(Protected(), {AllowHere(kUsers, kAddFolder)}), true},
        {"Users may delete what is inside", with(Protected(), {AllowHere(kUsers, kDeleteChild)}),
         true},
        {"Users may delete the folder", with(Protected(), {AllowHere(kUsers, kDelete)}), true},
        {"Users may change its security", with(Protected(), {AllowHere(kUsers, kWriteDac)}), true},
        {"generic write", with(Protected(), {Allow(kUsers, kGenericWrite)}), true},
        {"generic all", with(Protected(), {Allow(kEveryone, kGenericAll)}), true},
        // The files inside inherit what the folder passes on
        {"files inside may be changed", with(Protected(), {AllowInside(kUsers, kModify, true)}),
         true},
        {"only sub-folders get it", with(Protected(), {AllowInside(kUsers, kModify, false)}),
         false},
        // Deny entries weigh as Windows weighs them, in order
        {"denied before it is allowed", {Deny(kEveryone, kModify), Allow(kUsers, kModify)}, false},
        {"denied to one group a standard user holds",
         {Deny(kInteractive, kAddFile | kAddFolder | kDeleteChild | kDelete | kWriteDac | 0x80000),
          Allow(kAuthenticatedUsers, kModify)},
         false},
        {"allowed before it is denied", {Allow(kUsers, kModify), Deny(kEveryone, kModify)}, true},
        {"denied only in part", {Deny(kEveryone, kDelete), Allow(kUsers, kModify)}, true},
        {"denied to someone else", {Deny(kSomeUser, kModify), Allow(kUsers, kModify)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LetsStandardUsersWrite(c.entries), c.loose);
    }
}

TEST(FolderSecurity, TheCopysFolderIsAdministratorsOnly) {
    struct Case {
        const char* name;
        std::u16string user;
        std::u16string sddl;
    } cases[] = {
        {"with administrator rights", u"", u"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"},
        {"without them", kSomeUser,
         u"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(CopyFolderSecurity(c.user) == c.sddl);
    }
}
