// LetRect operations.
#include "letrect.h"

void LetRect::MoveTo(int32_t x, int32_t y) {
    right += x - left;
    left = x;
    bottom += y - top;
    top = y;
}

void LetRect::Offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void LetRect::ToSizeForm() {
    right -= left;
    bottom -= top;
}

void LetRect::FromSizeForm() {
    right += left;
    bottom += top;
}

void LetRect::Copy(const LetRect& other) {
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
}

void LetRect::Set(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void LetRect::SetPositionSize(int32_t l, int32_t t, int32_t w, int32_t h) {
    left = l;
    top = t;
    SetWidth(w);
    SetHeight(h);
}

void LetRect::Order() {
    if (right > left) {
        int32_t v = left;
        left = right;
        right = v;
    }
    if (bottom > top) {
        int32_t v = top;
        top = bottom;
        bottom = v;
    }
}

void LetRect::Clear() { left = top = right = bottom = 0; }

RECT LetRect::ToRECT() const {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

void LetRect::FromRECT(const RECT& r) { Set(r.left, r.top, r.right, r.bottom); }

bool LetRect::OffsetRect(int dx, int dy) {
    RECT r = ToRECT();
    if (!::OffsetRect(&r, dx, dy))
        return false;
    FromRECT(r);
    return true;
}

bool LetRect::InflateRect(int dx, int dy) {
    RECT r = ToRECT();
    if (!::InflateRect(&r, dx, dy))
        return false;
    FromRECT(r);
    return true;
}

bool LetRect::IsRectEmpty() const {
    RECT r = ToRECT();
    return ::IsRectEmpty(&r) != FALSE;
}

bool LetRect::PtInRect(POINT point) const {
    RECT r = ToRECT();
    return ::PtInRect(&r, point) != FALSE;
}

bool LetRect::PtInRect(int x, int y) const {
    POINT p;
    p.x = x;
    p.y = y;
    return PtInRect(p);
}

bool LetRect::SetRectEmpty() {
    RECT r = ToRECT();
    if (!::SetRectEmpty(&r))
        return false;
    FromRECT(r);
    return true;
}

bool LetRect::Intersect(const LetRect& other) {
    RECT a = ToRECT(), b = other.ToRECT(), out;
    if (!::IntersectRect(&out, &a, &b))
        return false;
    FromRECT(out);
    return true;
}

bool LetRect::Subtract(const LetRect& other) {
    RECT a = ToRECT(), b = other.ToRECT(), out;
    if (!::SubtractRect(&out, &a, &b))
        return false;
    FromRECT(out);
    return true;
}

bool LetRect::Union(const LetRect& other) {
    RECT a = ToRECT(), b = other.ToRECT(), out;
    if (!::UnionRect(&out, &a, &b))
        return false;
    FromRECT(out);
    return true;
}
