// The soft PWM thread on the simulated port: the duty pattern of one burst,
// read back from the port's write log.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "fastthread.h"
#include "lptkernel.h"
#include "portlog.h"
#include "testfiles.h"

namespace {

class SoftPwm : public ::testing::Test {
protected:
    void SetUp() override {
        log = TempPath(L"kernel_pwm", L".log");
        DeleteFileW(log.c_str());
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", log.c_str());
        InitIO(0, nullptr);
        kernel.port.SetWidth(12);
        pwm.SetKernel(&kernel);
        Mark();
    }
    void TearDown() override {
        pwm.Stop();
        ReleaseIO();
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", nullptr);
        DeleteFileW(log.c_str());
    }
    // The output words of the log, rebuilt from data and control writes.
    // Words logged since the last Mark.
    void Mark() { seen = AllWords().size(); }
    std::vector<uint32_t> Words() {
        std::vector<uint32_t> all = AllWords();
        return std::vector<uint32_t>(all.begin() + (seen < all.size() ? seen : all.size()),
                                     all.end());
    }
    std::vector<uint32_t> AllWords() {
        std::vector<uint32_t> words;
        unsigned base = kernel.port.GetBase();
        uint32_t data = 0;
        for (const PortLogWrite& w : ReadPortLog(log)) {
            if (w.port == base)
                data = w.value;
            else if (w.port == base + 2)
                words.push_back(data | (((w.value ^ 0x0B) & 0x0F) << 8));
        }
        return words;
    }
    std::wstring log;
    size_t seen = 0;
    LptKernel kernel;
    FastThread pwm;
};

TEST_F(SoftPwm, OutputKIsOnForKOfTwentySubSteps) {
    ASSERT_NE(0u, kernel.port.GetBase());
    pwm.SetRounds(1);
    pwm.PwmBurst(PwmDutyTable());
    std::vector<uint32_t> words = Words();
    ASSERT_EQ(kPwmSubSteps + 1, words.size());
    for (uint32_t k = 0; k < kPwmChannels; ++k) {
        uint32_t on = 0;
        for (uint32_t s = 0; s < kPwmSubSteps; ++s)
            on += (words[s] >> k) & 1;
        EXPECT_EQ(k, on) << "output " << k;
    }
    // Each output is on for the first sub-steps of the round.
    EXPECT_EQ(0xFFEu, words[0]);
    EXPECT_EQ(0x800u, words[10]);
    EXPECT_EQ(0u, words[11]);
    EXPECT_EQ(0u, words[kPwmSubSteps]);  // the base pattern closes the round
}

TEST_F(SoftPwm, CountWordsSwitchAChannelOnForTheRestOfTheBurst) {
    uint32_t table[kPwmChannels];
    for (uint32_t k = 0; k < kPwmChannels; ++k)
        table[k] = 0xF0000000u;  // all dark
    table[3] = 2;                // on once its step counter passes 2: from the third round
    pwm.SetRounds(4);
    pwm.PwmBurst(table);
    std::vector<uint32_t> words = Words();
    ASSERT_EQ(4 * (kPwmSubSteps + 1), words.size());
    EXPECT_EQ(0u, words[0]);
    EXPECT_EQ(0u, words[(kPwmSubSteps + 1) * 2 - 1]);
    EXPECT_EQ(0x8u, words[(kPwmSubSteps + 1) * 2]);
    EXPECT_EQ(0x8u, words.back());
}

TEST_F(SoftPwm, TheThreadRunsBurstsUntilStopped) {
    pwm.SetRounds(5);
    pwm.SetCycleLimit(3);
    EXPECT_EQ(0u, pwm.Start());
    pwm.Join();
    EXPECT_EQ(3 * 5 * (kPwmSubSteps + 1), Words().size());
    pwm.SetCycleLimit(kPwmCycleLimit);
    EXPECT_EQ(0u, pwm.Start());
    EXPECT_EQ(1u, pwm.Start());
    pwm.Stop();
    EXPECT_FALSE(pwm.IsRunning());
}

}  // namespace
