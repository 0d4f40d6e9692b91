// Remap library stand-in: reverses the low 12 bits of every output word (its
// own inverse, so read-back gives the word written) and the low 5 bits of
// every input word. Test and demonstration part. Built in variants that leave
// out one function each, chosen by REMAP_WITHOUT_*.
#include <windows.h>
#include <stdint.h>

namespace {

// Reverses the order of the low `bits` bits; the others are kept.
uint32_t ReverseLow(uint32_t word, unsigned bits) {
    uint32_t low = 0;
    for (unsigned i = 0; i < bits; ++i)
        if (word & (1u << i))
            low |= 1u << (bits - 1 - i);
    return (word & ~((1u << bits) - 1)) | low;
}

}  // namespace

extern "C" {

#ifndef REMAP_WITHOUT_OUT
uint32_t WINAPI briselRemapOut32(uint32_t word) { return ReverseLow(word, 12); }
#endif
#ifndef REMAP_WITHOUT_UNMAP
uint32_t WINAPI briselUnremapOut32(uint32_t word) { return ReverseLow(word, 12); }
#endif
#ifndef REMAP_WITHOUT_IN
uint32_t WINAPI briselRemapIn32(uint32_t word) { return ReverseLow(word, 5); }
#endif

}  // extern "C"
