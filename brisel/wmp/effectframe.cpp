#include "effectframe.h"

bool EffectCentre(int sourceW, int sourceH, const RECT& rect, RECT* centre) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0 || sourceW <= 0 || sourceH <= 0)
        return false;
    int s = w / sourceW < h / sourceH ? w / sourceW : h / sourceH;
    if (s < 1)
        s = 1;
    const int drawnW = sourceW * s / (sourceW / w + 1);
    const int drawnH = sourceH * s / (sourceH / h + 1);
    centre->left = rect.left + (w - drawnW) / 2;
    centre->top = rect.top + (h - drawnH) / 2;
    centre->right = centre->left + drawnW;
    centre->bottom = centre->top + drawnH;
    return true;
}

void FillEffectBorders(HDC dc, const RECT& rect, const RECT& centre) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT parts[4] = {
        {rect.left, rect.top, rect.right, centre.top},
        {rect.left, centre.bottom, rect.right, rect.bottom},
        {rect.left, centre.top, centre.left, centre.bottom},
        {centre.right, centre.top, rect.right, centre.bottom},
    };
    for (const RECT& part : parts)
        if (part.right > part.left && part.bottom > part.top)
            FillRect(dc, &part, black);
}
