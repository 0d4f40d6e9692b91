// The simulated port's write log (LUMORA_PORT_LOG): one line
// "<microseconds> <port in hex> <byte in hex>" per register write, read back
// as writes and as the output words they make.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

struct PortLogWrite {
    unsigned long long us;
    unsigned port;
    unsigned value;
};

// The writes of an open log, up to its first line that is not a write.
inline std::vector<PortLogWrite> ReadPortLog(FILE* f) {
    std::vector<PortLogWrite> writes;
    unsigned long long us = 0;
    unsigned port = 0, value = 0;
    while (fscanf(f, "%llu %x %x", &us, &port, &value) == 3)
        writes.push_back({us, port, value});
    return writes;
}

// The writes of the log at path; none when it cannot be opened.
inline std::vector<PortLogWrite> ReadPortLog(const std::wstring& path) {
    FILE* f = _wfopen(path.c_str(), L"r");
    if (!f)
        return {};
    std::vector<PortLogWrite> writes = ReadPortLog(f);
    fclose(f);
    return writes;
}

inline std::vector<PortLogWrite> ReadPortLog(const std::string& path) {
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return {};
    std::vector<PortLogWrite> writes = ReadPortLog(f);
    fclose(f);
    return writes;
}

// One output word and the time of its last register write.
struct LoggedWord {
    double us;
    uint32_t word;
};

// The words of a port with control lines: a data write at base followed by
// a control write at base + 2 makes a word (data lines 0..7, control lines
// 8..11 with the port's inversion controlXor undone) at the time of the
// control write; a control write with no data write before it makes none.
inline std::vector<LoggedWord> LoggedWords(const std::vector<PortLogWrite>& writes, unsigned base,
                                           unsigned controlXor) {
    std::vector<LoggedWord> words;
    uint32_t data = 0;
    bool haveData = false;
    for (const PortLogWrite& w : writes) {
        if (w.port == base) {
            data = w.value;
            haveData = true;
        } else if (w.port == base + 2 && haveData) {
            words.push_back(
                {static_cast<double>(w.us), data | (((w.value ^ controlXor) & 0x0F) << 8)});
            haveData = false;
        }
    }
    return words;
}
