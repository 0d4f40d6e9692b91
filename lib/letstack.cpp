// letstack.cpp: the cursor stack.
#include "letstack.h"

LetStack::LetStack() : limit(kDefaultLimit), cursor(0) {}

bool LetStack::Push(uint32_t value) {
    if (count > limit)
        return false;
    uint32_t index = Append(value);
    if (index == kNoIndex)
        return false;
    cursor = index;
    return true;
}

bool LetStack::Push2(uint32_t a, uint32_t b) { return Push(a) && Push(b); }

bool LetStack::Push3(uint32_t a, uint32_t b, uint32_t c) { return Push(a) && Push(b) && Push(c); }

uint32_t LetStack::Pop() {
    if (count == 0)
        return 0;
    uint32_t word = data[--count];
    cursor = count - 1;
    return word;
}

uint32_t LetStack::Skip(uint32_t n) {
    cursor += n;
    return At(cursor);
}

uint32_t LetStack::Fetch(uint32_t n) {
    uint32_t word = At(cursor);
    cursor += n;
    return word;
}

bool LetStack::Seek(uint32_t i) {
    if (i < count) {
        cursor = i;
        return true;
    }
    cursor = 0;
    return false;
}
