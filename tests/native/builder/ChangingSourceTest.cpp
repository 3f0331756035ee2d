// A payload file that someone changes between the moment the builder takes its size and the
// moment it copies it: the build fails and keeps the earlier setup file, or the package holds
// the bytes it copied under a digest of those very bytes. Never a digest that lies.
#include "tests/native/builder/BuilderFixture.h"
#include "tools/Commands.h"
#include "tools/FormatErrors.h"
#include "tools/PackageBuilder.h"

TEST_F(BuilderTest, PayloadChangedAfterItsSizeWasTaken) {
    const std::string kPlanned(100 * 1024, 'p');  // more than one copy chunk
    const std::string kEarlier = "the setup file of an earlier build";
    enum class Then { Fails, HoldsTheChange };
    struct Case {
        const char* What;
        std::string Now;  // b.bin once planned
        Then Outcome;
        const char* Message;
    } cases[] = {
        {"grew", kPlanned + "more", Then::Fails, "b.bin' grew while the package was written"},
        {"became shorter", kPlanned.substr(1000), Then::Fails,
         "b.bin' became shorter while the package was written"},
        {"emptied", "", Then::Fails, "b.bin' became shorter while the package was written"},
        {"same size, other bytes at the end", kPlanned.substr(0, kPlanned.size() - 3) + "new",
         Then::HoldsTheChange, nullptr},
        {"same size, other bytes at the start", "new" + kPlanned.substr(3), Then::HoldsTheChange,
         nullptr},
    };
    const auto stub = Write("setup.exe", "MZ stub");
    const auto description = Write("demo.ini",
                                   "[package]\nprogram_name = Demo\n"
                                   "[file]\nsource = a.bin\n[file]\nsource = b.bin\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Write("a.bin", "first file, unchanged");
        Write("b.bin", kPlanned);
        const auto output = Write("out.exe", kEarlier);
        const PackagePlan plan = PlanPackage(description, {});
        Write("b.bin", c.Now);

        if (c.Outcome == Then::Fails) {
            try {
                WritePlannedPackage(plan, stub, output);
                ADD_FAILURE() << "a package was written";
            } catch (const PackageWriteError& e) {
                EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos)
                    << "expected a message with: " << c.Message << "\nactual: " << e.what();
            }
            EXPECT_EQ(Read(output), kEarlier);
            EXPECT_FALSE(std::filesystem::exists(dir_ / "out.exe.partial"));
            continue;
        }
        WritePlannedPackage(plan, stub, output);
        // verify checks the payload against the banner's digest, as setup does at load.
        ASSERT_EQ(kExitOk, Run({"verify", output.string()})) << err_;
        EXPECT_NE(out_.find("SHA-256 matches"), std::string::npos) << out_;
        const auto extracted = dir_ / "extracted";
        ASSERT_EQ(kExitOk, Run({"inspect", output.string(), "--extract", extracted.string()}))
            << err_;
        EXPECT_EQ(Read(extracted / "b.bin"), c.Now) << "the package holds the bytes it read";
        std::filesystem::remove_all(extracted);
    }
}
