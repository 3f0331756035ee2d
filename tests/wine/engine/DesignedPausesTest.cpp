// The pauses the installing page makes are the ones StatusPauseCount counts for the benchmark,
// which takes them off setup's time: each is held on the status it is meant to show, and there
// are exactly as many as it says for each combination of the optional steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/engine/DesignedWaits.h"
#include "setup/engine/Installation_win.h"
#include "tests/support/ValueOf.h"
#include "tests/wine/engine/EngineFixture.h"

namespace {

struct Pause {
    unsigned milliseconds;
    std::string status;  // what the page showed meanwhile; empty before the first status
};
std::vector<Pause> pauses;
const FakeContext* installing = nullptr;

void RecordPause(unsigned milliseconds) {
    pauses.push_back(
        {milliseconds, installing->Statuses.empty() ? std::string() : installing->Statuses.back()});
}

const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
    L"\u0423\u0434\u0430\u043B\u0438\u0442\u044C Brisomel";

TEST(DesignedPauses, OnePerStatusAsStatusPauseCountSays) {
    const std::string registry = Cp("Добавление данных в реестр..."),
                      shortcuts = Cp("Создание ярлыков..."),
                      uninstall = Cp("Информация для удаления..."), done = Cp("Готово");
    struct Case {
        const char* name;
        const char *writeRegistry, *createShortcuts, *writeUninstallInfo;
        std::vector<std::string> heldOn;
    } cases[] = {
        {"every step", "1", "1", "1", {"", registry, shortcuts, uninstall, done}},
        {"files only", "0", "0", "0", {"", done}},
        {"registry values", "1", "0", "0", {"", registry, done}},
        {"shortcuts and the uninstall entry", "0", "1", "1", {"", shortcuts, uninstall, done}},
    };
    const PauseFunction previous = SetPauseFunction(RecordPause);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptBuilder package = BaseScript()
                                          .AddFile("Brisomel.exe", PayloadBytes(1000, 41))
                                          .Set(Line::WriteRegistry, c.writeRegistry)
                                          .Set(Line::CreateShortcuts, c.createShortcuts)
                                          .Set(Line::WriteUninstallInfo, c.writeUninstallInfo);
        InstallerState installer = WritePackageCopy(package, TestPackageCopyPath());
        FakeContext context(A(FreshFolder(L"pauses")));
        installing = &context;
        pauses.clear();
        EXPECT_EQ(ValueOf(RunInstallation(installer, context)), InstallOutcome::Finished);
        installing = nullptr;
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey.c_str());

        EXPECT_EQ(static_cast<int>(pauses.size()), StatusPauseCount(package.Script()));
        std::vector<std::string> heldOn;
        for (const Pause& pause : pauses) {
            EXPECT_EQ(pause.milliseconds, kStatusPauseMs);
            heldOn.push_back(pause.status);
        }
        EXPECT_EQ(heldOn, c.heldOn);
    }
    SetPauseFunction(previous);
}

}  // namespace
