// guarded.h: memory whose end touches an inaccessible page, so that a read
// one unit past the end faults instead of passing unnoticed.
#pragma once

#include <stddef.h>

class GuardedBlock {
public:
    explicit GuardedBlock(size_t bytes);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    // The first byte of the block; the byte after the last one faults.
    void* Data() const { return data; }
    template <class T>
    T* As() const {
        return static_cast<T*>(data);
    }

private:
    void* base;
    void* data;
};
