// A kernel port that answers every read and wait at once with nothing: the
// device is always ready, inputs, outputs read back and pins are low, every
// width is taken, base changes and raw stops do nothing. What a test keeps
// of the words is its own: Write stays to be given.
#pragma once

#include <stdint.h>

#include "kernelplatform.h"

class QuietKernelPort : public KernelPort {
public:
    uint32_t WaitRaw() override { return 0; }
    uint32_t WaitReady() override { return 0; }
    bool GetInput(uint32_t) override { return false; }
    bool GetOutputBit(uint32_t) override { return false; }
    bool GetPin(uint32_t) override { return false; }
    void SetBase(uint32_t) override {}
    bool SetWidth(uint32_t) override { return true; }
    void RawStop(uint32_t) override {}
};
