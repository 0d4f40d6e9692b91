// The command line carried out: the one-shot options on the simulated
// port, the background start and the script it names.
#include <string>

#include "commandline.h"
#include "lptoutput.h"
#include "pages_fixture.h"
#include "simport.h"
#include "startup.h"
#include "testfiles.h"

using namespace pagestest;

namespace {

// The one-shot options use a port object of their own, with the base
// address stored for the machine (0x378 when none is stored).
class OneShot : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        LptOutput probe;
        probe.SetWidth(12);
        base = static_cast<uint16_t>(probe.GetBase());
        for (int r = 0; r < 3; ++r)
            SimPortSet(base + r, 0);
    }
    void TearDown() override {
        g_ShowAtStart = 1;
        g_BackgroundTab = 0;
        PagesTest::TearDown();
    }
    uint32_t Run(const wchar_t* line) {
        // The start-up opens the output device before the options act.
        InitIO(0, main->keyPath);
        return ParseCommandLine(main, line);
    }
    uint32_t Outputs() { return SimPortRead(base) | ((SimPortRead(base + 2) ^ 0x0B) & 0x0F) << 8; }
    uint16_t base = 0x378;
};

}  // namespace

TEST_F(OneShot, OnOffAndMask) {
    EXPECT_EQ(1u, Run(L"-on"));
    EXPECT_EQ(0xFF, SimPortRead(base));
    EXPECT_EQ(0x04, SimPortRead(base + 2));
    EXPECT_EQ(1u, Run(L"/OFF"));
    EXPECT_EQ(0x000u, Outputs());
    EXPECT_EQ(0x0B, SimPortRead(base + 2));
    EXPECT_EQ(1u, Run(L"-MASK 1.1!"));
    EXPECT_EQ(0xFFDu, Outputs());
    EXPECT_EQ(1u, Run(L"-mask x0"));  // output 0 kept, the others off
    EXPECT_EQ(0x001u, Outputs());
    EXPECT_EQ(1u, Run(L"-mask !"));
    EXPECT_EQ(0xFFEu, Outputs());
    EXPECT_EQ(1u, Run(L"-mask"));  // without a pattern: all off
    EXPECT_EQ(0x000u, Outputs());
    EXPECT_EQ(1u, Run(L"\\mask x1"));
    EXPECT_EQ(0xFFEu, Outputs());
}

TEST_F(OneShot, ScriptsAndTheBackgroundStart) {
    EXPECT_EQ(0u, Run(L""));
    EXPECT_EQ(ExeFolder() + L"autorun.txt", std::wstring(main->kernel.scriptPath.CStr()));
    EXPECT_EQ(1, g_ShowAtStart);
    EXPECT_EQ(0u, Run(L"-bkgnd2 \"C:\\light shows\\disco.txt\" ; the rest"));
    EXPECT_STREQ(L"C:\\light shows\\disco.txt", main->kernel.scriptPath.CStr());
    EXPECT_EQ(0, g_ShowAtStart);
    EXPECT_EQ(2u, g_BackgroundTab);
    EXPECT_EQ(0u, Run(L"-what show.txt"));
    EXPECT_STREQ(L"show.txt", main->kernel.scriptPath.CStr());
    EXPECT_EQ(0u, Run(L"-bkgnd1"));
    EXPECT_EQ(ExeFolder() + L"autorun.txt", std::wstring(main->kernel.scriptPath.CStr()));
    EXPECT_EQ(1u, g_BackgroundTab);
}
