// parvex's keys; see parvexkeys.h.
#include "parvexkeys.h"

#include <windows.h>

const uint32_t g_ParvexPresets[12] = {0x555, 0x333, 0x8E3, 0x3CF, 0x249, 0x111,
                                      0x041, 0xE0F, 0x8A2, 0x7FC, 0x7FD, 0x75D};

bool ApplyKey(int key, uint32_t* value) {
    uint32_t v = *value;
    uint32_t n = v;
    if (key >= '1' && key <= '9') {
        n = v ^ (1u << (key - '1'));
    } else if (key >= VK_F1 && key <= VK_F12) {
        n = g_ParvexPresets[key - VK_F1];
    } else {
        switch (key) {
        case '0':
            n = v ^ (1u << 9);
            break;
        case VK_OEM_MINUS:
            n = v ^ (1u << 10);
            break;
        case VK_OEM_PLUS:
            n = v ^ (1u << 11);
            break;
        case VK_RETURN:
            n = ~v;
            break;
        case VK_SPACE:
            n = v == 0 ? PARVEX_MASK : 0;
            break;
        case VK_END:
            n = PARVEX_MASK;
            break;
        case VK_HOME:
            n = 0;
            break;
        case VK_LEFT:
            n = ((v << 11) & PARVEX_MASK) | ((v >> 1) & 0x7FF);
            break;
        case VK_RIGHT:
            n = (v << 1) | ((v >> 11) & 1);
            break;
        case VK_UP:
            n = v + 1;
            break;
        case VK_DOWN:
            n = v - 1;
            break;
        default:
            break;
        }
    }
    if (n == v)
        return false;
    *value = n & PARVEX_MASK;
    return true;
}
