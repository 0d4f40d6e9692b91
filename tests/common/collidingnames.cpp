// collidingnames.cpp - multi-collisions of FNV-1a in its low bits.
#include "collidingnames.h"

namespace {

const uint32_t kBasis = 2166136261u;
const uint32_t kPrime = 16777619u;
const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
const unsigned kLetters = sizeof kAlphabet - 1;

uint32_t Step(uint32_t h, const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        h ^= (unsigned char)s[i];
        h *= kPrime;
    }
    return h;
}

// Two different 3-character blocks that take state h to the same low bits;
// false when there are none (not seen for bits up to 24).
bool CollidingBlocks(uint32_t h, uint32_t mask, std::string* a, std::string* b, uint32_t* next) {
    std::vector<int32_t> seen(mask + 1, -1);
    const unsigned total = kLetters * kLetters * kLetters;
    for (unsigned i = 0; i < total; i++) {
        char block[3] = {kAlphabet[i % kLetters], kAlphabet[i / kLetters % kLetters],
                         kAlphabet[i / kLetters / kLetters]};
        uint32_t low = Step(h, block, 3) & mask;
        if (seen[low] < 0) {
            seen[low] = (int32_t)i;
            continue;
        }
        unsigned j = (unsigned)seen[low];
        char other[3] = {kAlphabet[j % kLetters], kAlphabet[j / kLetters % kLetters],
                         kAlphabet[j / kLetters / kLetters]};
        a->assign(other, 3);
        b->assign(block, 3);
        *next = Step(h, block, 3);
        return true;
    }
    return false;
}

}  // namespace

uint32_t Fnv1a(const wchar_t* units, size_t n) {
    uint32_t h = kBasis;
    for (size_t i = 0; i < n; i++) {
        h ^= units[i];
        h *= kPrime;
    }
    return h;
}

std::vector<std::string> CollidingNames(size_t count, unsigned bits) {
    const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    std::vector<std::pair<std::string, std::string>> pairs;
    uint32_t h = Step(kBasis, "_", 1);
    while (((size_t)1 << pairs.size()) < count) {
        std::string a, b;
        uint32_t next = 0;
        if (!CollidingBlocks(h, mask, &a, &b, &next))
            break;
        pairs.push_back({a, b});
        h = next;
    }
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t k = 0; k < count && k < ((size_t)1 << pairs.size()); k++) {
        std::string name;
        for (size_t p = 0; p < pairs.size(); p++)
            name += (k >> p) & 1 ? pairs[p].second : pairs[p].first;
        names.push_back(name);
    }
    return names;
}
