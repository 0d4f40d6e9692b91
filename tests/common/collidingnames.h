// Label names made to collide in a 32-bit FNV-1a hash, the kind of name a
// hostile script would use against a name index that probes on the low bits
// of one fixed hash.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// FNV-1a over n UTF-16 units.
uint32_t Fnv1a(const wchar_t* units, size_t n);

// count distinct lower-case names (letters and digits) whose decorated form
// "_" name "_", hashed over its UTF-16 units, has the same low `bits` bits.
// Built from pairs of 3-character blocks that collide from the same state:
// the low bits of FNV-1a depend only on the low bits of the state and the
// input, so any choice of one block of each pair gives the same low bits.
// bits at most 24; count at most 2^20.
std::vector<std::string> CollidingNames(size_t count, unsigned bits);
