// LetRect: a plain rectangle (left, top, right, bottom) with Win32-style
// operations.
#pragma once

#include <windows.h>
#include <stdint.h>

class LetRect {
public:
    LetRect() : left(0), top(0), right(0), bottom(0) {}
    LetRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    ~LetRect() { left = top = right = bottom = 0; }

    int32_t Left() const { return left; }
    int32_t Top() const { return top; }
    int32_t Right() const { return right; }
    int32_t Bottom() const { return bottom; }
    int32_t GetLeft() const { return left; }
    int32_t GetTop() const { return top; }
    int32_t GetRight() const { return right; }
    int32_t GetBottom() const { return bottom; }
    int32_t Height() const { return bottom - top; }
    int32_t Width() const { return right - left; }

    // Keeps the size and moves the top-left corner to (x, y).
    void MoveTo(int32_t x, int32_t y);
    void Offset(int32_t dx, int32_t dy);
    // right = width, bottom = height.
    void ToSizeForm();
    // The inverse: right += left, bottom += top.
    void FromSizeForm();
    void SetLeft(int32_t v) { left = v; }
    void SetTop(int32_t v) { top = v; }
    void SetRight(int32_t v) { right = v; }
    void SetBottom(int32_t v) { bottom = v; }
    void SetHeight(int32_t h) { bottom = top + h; }
    void SetWidth(int32_t w) { right = left + w; }
    void Copy(const LetRect& other);
    void Set(int32_t l, int32_t t, int32_t r, int32_t b);
    void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) { Set(l, t, r, b); }
    void SetPositionSize(int32_t l, int32_t t, int32_t w, int32_t h);
    // Swaps left and right when right > left, top and bottom when
    // bottom > top.
    void Order();
    void Clear();
    void Empty() { Clear(); }
    void Zero() { Clear(); }

    // Through user32.
    bool OffsetRect(int dx, int dy);
    bool InflateRect(int dx, int dy);
    bool IsRectEmpty() const;
    bool PtInRect(POINT point) const;
    bool PtInRect(int x, int y) const;
    bool SetRectEmpty();
    // The result is stored only when the call succeeds; else false and this
    // rectangle unchanged.
    bool Intersect(const LetRect& other);
    bool Subtract(const LetRect& other);
    bool Union(const LetRect& other);

    RECT ToRECT() const;
    void FromRECT(const RECT& r);

private:
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
