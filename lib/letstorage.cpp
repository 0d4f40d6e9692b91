// letstorage.cpp: the word storage with a default value.
#include "letstorage.h"

#include "letmemory.h"

#include <stdlib.h>
#include <string.h>

LetStorage::LetStorage() : data(nullptr), defaultValue(0), capacity(0), count(0), outOfRange(0) {}

LetStorage::~LetStorage() { free(data); }

uint32_t LetStorage::Add(uint32_t value) { return Append(value); }

uint32_t LetStorage::Append(uint32_t value) {
    if (count + 1 >= capacity)
        Grow();
    if (count >= capacity)
        return kNoIndex;
    data[count] = value;
    return count++;
}

bool LetStorage::Grow() {
    uint32_t want = capacity < 64 ? capacity + 32 : capacity * 2;
    if (capacity >= kMaxWords / 2 && capacity >= 64)
        want = kMaxWords;
    if (want <= capacity)
        return false;
    uint32_t* fresh = (uint32_t*)LetAlloc((size_t)want * sizeof(uint32_t));
    if (!fresh)
        return false;
    if (count)
        memcpy(fresh, data, (size_t)count * sizeof(uint32_t));
    for (uint32_t i = count; i < want; i++)
        fresh[i] = defaultValue;
    free(data);
    data = fresh;
    capacity = want;
    return true;
}

uint32_t LetStorage::Pop() {
    if (count == 0)
        return defaultValue;
    return data[--count];
}

uint32_t& LetStorage::Ref(uint32_t i) {
    if (i < count)
        return data[i];
    outOfRange = defaultValue;
    return outOfRange;
}

void LetStorage::Clear() {
    free(data);
    data = nullptr;
    count = 0;
    capacity = 0;
}
