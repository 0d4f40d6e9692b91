// Drop list through a hand-built HDROP, and the rectangle.
#include "letfilelist.h"
#include "letrect.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "testwindow.h"

namespace {

// A drop block as the shell builds it: DROPFILES, then the wide paths,
// each terminated, and an empty path at the end.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    // Starts at 1 for the closing empty path: paths of 4 and 6 characters need 1 + 5 + 7 = 13
    // units.
    size_t chars = 1;
    for (const std::wstring& p : paths)
        chars += p.size() + 1;
    // GHND gives movable, zeroed memory: the remaining DROPFILES fields are 0, and the block must
    // be locked to get a pointer.
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    DROPFILES* df = static_cast<DROPFILES*>(GlobalLock(mem));
    // A byte offset from the start of the block to the first path, hence the char cast below.
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    wchar_t* out = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(df) + sizeof(DROPFILES));
    for (const std::wstring& p : paths) {
        memcpy(out, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
        out += p.size() + 1;
    }
    *out = 0;
    GlobalUnlock(mem);
    // An HDROP is the global memory handle itself, not the locked pointer; the block is not freed
    // here but goes to the caller.
    return static_cast<HDROP>(mem);
}

}  // namespace

TEST(LetFileListTest, DropAppendsEveryPathInOrder) {
    LetFileList list;
    list.Add(L"earlier");
    std::vector<std::wstring> paths = {L"C:\\scripts\\one.txt", L"C:\\a b\\two.txt", L"D:\\x.lum"};
    EXPECT_TRUE(list.OnDropFiles(MakeDrop(paths)));
    // A drop adds to what the list holds: 1 earlier entry + 3 paths, so path i sits at index i +
    // 1.
    ASSERT_EQ(4u, list.Count());
    EXPECT_STREQ(L"earlier", list.At(0)->CStr());
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i], list.At((unsigned)i + 1)->CStr());
        EXPECT_EQ(paths[i].size(), list.At((unsigned)i + 1)->Length());
    }
}

TEST(LetFileListTest, EnableAndDisableNeedALiveWindow) {
    HWND window = MakeTestWindow(L"DropListTestWindow", PlainWindowProc, L"drop",
                                 WS_OVERLAPPEDWINDOW, 100, 100, nullptr);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(LetFileList::EnableDrop(window));
    EXPECT_NE(0, GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(LetFileList::DisableDrop(window));
    EXPECT_EQ(0, GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    DestroyWindow(window);
    // The handle is stale from here on, and both calls have to report that.
    EXPECT_FALSE(LetFileList::EnableDrop(window));
    EXPECT_FALSE(LetFileList::DisableDrop(window));

    LetFileList list;
    EXPECT_FALSE(list.Attach(window));
    // The failed Attach must leave no window behind, so there is nothing to detach.
    EXPECT_FALSE(list.Detach());
    EXPECT_EQ(nullptr, list.Window());
}

TEST(LetRectTest, Operations) {
    LetRect r;
    EXPECT_EQ(0, r.Left());
    EXPECT_EQ(0, r.Bottom());
    r.Set(0, 0, 5, 5);
    // Moving keeps the size: 5 by 5 at (10, 20) ends at (15, 25).
    r.MoveTo(10, 20);
    EXPECT_EQ(10, r.Left());
    EXPECT_EQ(20, r.Top());
    EXPECT_EQ(15, r.Right());
    EXPECT_EQ(25, r.Bottom());
    r.Offset(-10, -20);
    EXPECT_EQ(5, r.Width());
    EXPECT_EQ(5, r.Height());
    // Takes left, top, width and height: right is 2 + 10, bottom 3 + 20.
    r.SetPositionSize(2, 3, 10, 20);
    EXPECT_EQ(12, r.Right());
    EXPECT_EQ(23, r.Bottom());
    // Right and bottom now hold width and height (12 - 2, 23 - 3); left and top stay, so
    // FromSizeForm can add them back.
    r.ToSizeForm();
    EXPECT_EQ(10, r.Right());
    EXPECT_EQ(20, r.Bottom());
    r.FromSizeForm();
    EXPECT_EQ(12, r.Right());
    r.Order();  // right > left: swapped
    EXPECT_EQ(12, r.Left());
    EXPECT_EQ(2, r.Right());
    EXPECT_EQ(23, r.Top());
    EXPECT_EQ(3, r.Bottom());

    LetRect a(0, 0, 10, 10), b(5, 5, 20, 20), c(30, 30, 40, 40);
    LetRect x;
    x.Copy(a);
    EXPECT_TRUE(x.Intersect(b));
    EXPECT_EQ(5, x.Left());
    EXPECT_EQ(10, x.Right());
    // Intersect stored its result in x, so x is filled again before the next case.
    x.Copy(a);
    EXPECT_FALSE(x.Intersect(c));  // empty result: unchanged
    EXPECT_EQ(10, x.Right());
    // The union is the bounding rectangle (0, 0, 40, 40), including the gap between the two.
    EXPECT_TRUE(x.Union(c));
    EXPECT_EQ(40, x.Bottom());
    EXPECT_TRUE(x.PtInRect(1, 1));
    // The right and bottom edges lie outside the rectangle.
    EXPECT_FALSE(x.PtInRect(40, 40));
    // Each side moves outwards, by 1 across and 2 down, giving (-1, -2, 41, 42).
    EXPECT_TRUE(x.InflateRect(1, 2));
    EXPECT_EQ(-1, x.Left());
    EXPECT_EQ(42, x.Bottom());
    EXPECT_FALSE(x.IsRectEmpty());
    EXPECT_TRUE(x.SetRectEmpty());
    EXPECT_TRUE(x.IsRectEmpty());
    x.Set(0, 0, 10, 10);
    // The cut spans the full width, so what remains is still one rectangle: (0, 5, 10, 10).
    EXPECT_TRUE(x.Subtract(LetRect(0, 0, 10, 5)));
    EXPECT_EQ(5, x.Top());
    x.Clear();
    EXPECT_EQ(0, x.Right());
}
