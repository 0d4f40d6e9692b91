// simport: prints or sets registers of the simulated parallel port.
//   simport                 the data, status and control bytes at 0x378
//   simport get PORT        one byte (PORT in hex)
//   simport set PORT BYTE   sets a byte without logging (e.g. the status register)
//   simport status BYTE     sets the status register at 0x379
//   simport writes          the number of writes so far
// The port space is chosen by LUMORA_SIMPORT like every other user's.
#include "simport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Parses a hexadecimal number (with or without 0x) no larger than limit.
bool ParseHex(const char* text, unsigned long limit, unsigned long* out) {
    char* end = nullptr;
    unsigned long v = strtoul(text, &end, 16);
    if (!*text || *end || v > limit)
        return false;
    *out = v;
    return true;
}

int Usage() {
    fprintf(stderr, "usage: simport [get PORT | set PORT BYTE | status BYTE | writes]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long port = 0, value = 0;
    if (argc == 1) {
        printf("data %02x status %02x control %02x\n", SimPortRead(0x378), SimPortRead(0x379),
               SimPortRead(0x37A));
        return 0;
    }
    if (!strcmp(argv[1], "get") && argc == 3 && ParseHex(argv[2], 0xFFFF, &port)) {
        printf("%02x\n", SimPortRead(static_cast<uint16_t>(port)));
        return 0;
    }
    if (!strcmp(argv[1], "set") && argc == 4 && ParseHex(argv[2], 0xFFFF, &port) &&
        ParseHex(argv[3], 0xFF, &value)) {
        SimPortSet(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
        return 0;
    }
    if (!strcmp(argv[1], "status") && argc == 3 && ParseHex(argv[2], 0xFF, &value)) {
        SimPortSet(0x379, static_cast<uint8_t>(value));
        return 0;
    }
    if (!strcmp(argv[1], "writes") && argc == 2) {
        printf("%u\n", SimPortWriteCount());
        return 0;
    }
    return Usage();
}
