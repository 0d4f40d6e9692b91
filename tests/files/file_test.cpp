// LetFile and PathCreator on files in a folder of this program's own.
#include "letfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string>

#include "testfiles.h"

namespace {

// Tests append file names to it with no separator of their own, so it has to end in a backslash
// for the files to land inside the folder.
std::wstring g_base;

// Creates the file or empties an old one, since "wb" truncates; with n of 0 it leaves a file of
// zero length.
void WriteBytes(const std::wstring& path, const char* bytes, size_t n) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    if (n)
        fwrite(bytes, 1, n, f);
    fclose(f);
}

// Each test gets its folder before the body and loses the whole tree after it, also when an ASSERT
// ends the body early, because gtest still runs TearDown then.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { g_base = MakeOwnFolder(L"files_tests"); }
    void TearDown() override { RemoveTree(g_base); }
};

}  // namespace

TEST_F(FileTest, OpenReadWriteAndFlags) {
    std::wstring path = g_base + L"data.bin";
    WriteBytes(path, "abcdef", 6);

    LetFile none(path.c_str());  // neither flag: read-only
    ASSERT_TRUE(none.Open());
    EXPECT_EQ(0u, none.Write("x", 1));  // refused by the descriptor
    // The refused write must not move the position, or the read below would miss the first bytes.
    EXPECT_EQ(0, none.GetPosition());
    char buf[16] = {0};
    // 16 bytes are asked for and 6 are there: the result and the position follow the bytes
    // delivered, not the size of the request.
    EXPECT_EQ(6u, none.Read(buf, 16));
    EXPECT_EQ(6, none.GetPosition());
    EXPECT_EQ(0u, none.Read(buf, 16));
    EXPECT_EQ(6, none.GetPosition());
    int first = none.Descriptor();
    EXPECT_FALSE(none.Open());  // second open keeps the first
    EXPECT_EQ(first, none.Descriptor());
    EXPECT_TRUE(none.Close());
    EXPECT_FALSE(none.IsOpen());
    EXPECT_FALSE(none.Close());

    LetFile writer(path.c_str());
    writer.SetWrite(true);
    ASSERT_TRUE(writer.Open());
    EXPECT_EQ(0u, writer.Read(buf, 4));  // -1 from a write-only descriptor
    // A failed read counts as 0 bytes; adding the -1 to the position would put it before the
    // start.
    EXPECT_EQ(0, writer.GetPosition());
    // Opening for writing keeps the old content: XYZ replaces only abc, and the last part of this
    // test reads back XYZdef.
    EXPECT_EQ(3u, writer.Write("XYZ", 3));
    EXPECT_EQ(3, writer.GetPosition());
    EXPECT_EQ(1, writer.Seek(1));
    EXPECT_EQ(1, writer.Tell());
    // Skip counts from the current position: 1 + 3 = 4. From there -10 would lead to -6, so the
    // call returns -1 and the position stays at 4.
    EXPECT_EQ(4, writer.Skip(3));
    EXPECT_EQ(-1, writer.Skip(-10));  // before the start: refused
    EXPECT_EQ(4, writer.GetPosition());
    writer.Close();

    LetFile both(path.c_str());
    both.SetRead(true);
    both.SetWrite(true);
    ASSERT_TRUE(both.Open());
    EXPECT_EQ(6u, both.ReadSize());
    EXPECT_EQ(6, both.GetSize());
    EXPECT_EQ(6, both.GetCapacity());
    EXPECT_EQ(6u, both.Read(buf, 16));
    EXPECT_EQ(0, memcmp(buf, "XYZdef", 6));
    both.Close();
}

TEST_F(FileTest, EmptyFileAndShortPaths) {
    std::wstring path = g_base + L"empty.bin";
    WriteBytes(path, "", 0);
    LetFile f(path.c_str());
    f.SetRead(true);
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(0u, f.ReadSize());
    EXPECT_EQ(0, f.GetPosition());
    f.Close();

    // A path of one character is not taken over: the stored path is empty, so there is nothing to
    // open.
    LetFile shortPath(L"a");
    EXPECT_EQ(0u, shortPath.Path().Length());
    EXPECT_FALSE(shortPath.Open());
    EXPECT_FALSE(shortPath.IsOpen());

    // With neither flag set, Open does not create the file. The calls on the unopened object then
    // report failure in their own ways, 0 bytes from Read and -1 from Seek.
    LetFile missing((g_base + L"missing.bin").c_str());
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(LETFILE_NOT_OPEN, missing.Descriptor());
    EXPECT_EQ(0u, missing.Read(&path, 1));
    EXPECT_EQ(-1, missing.Seek(5));
}

// Results go into plain variables and are checked only after standard input is restored, so a
// failed ASSERT cannot leave the program without it. WriteBytes borrows descriptor 0 as well and
// gives it back with fclose, before f opens.
TEST_F(FileTest, DescriptorZeroIsAnOpenFile) {
    // With standard input closed, the next open gets descriptor 0.
    int saved = _dup(0);
    _close(0);
    std::wstring path = g_base + L"zero.bin";
    WriteBytes(path, "zz", 2);
    LetFile f(path.c_str());
    f.SetRead(true);
    bool opened = f.Open();
    int fd = f.Descriptor();
    bool isOpen = f.IsOpen();
    bool secondOpen = f.Open();
    char buf[4];
    unsigned got = f.Read(buf, 4);
    // Has to come before _dup2: afterwards descriptor 0 is standard input again, and closing f
    // would close that.
    bool closed = f.Close();
    if (saved >= 0) {
        _dup2(saved, 0);
        _close(saved);
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(0, fd);
    EXPECT_TRUE(isOpen);
    EXPECT_FALSE(secondOpen);
    EXPECT_EQ(2u, got);
    EXPECT_TRUE(closed);
}

TEST_F(FileTest, SixtyFourBitPositions) {
    std::wstring path = g_base + L"big.bin";
    // 5368709123; cut to 32 bits it would be 1073741827, so a position that lost its upper half
    // fails the comparisons.
    const long long big = 5LL * 1024 * 1024 * 1024 + 3;  // beyond 4 GiB
    {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD unused;
        // Sparse, so that the gap before the one byte written far out need not take 5 GiB of disk.
        // The result is ignored because the checks do not depend on it.
        DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
        // The handle shares nothing (share mode 0), so f could not open the file while it is held.
        CloseHandle(h);
    }
    LetFile f(path.c_str());
    f.SetRead(true);
    f.SetWrite(true);
    ASSERT_TRUE(f.Open());
    ASSERT_EQ(big, f.Seek(big));
    EXPECT_EQ(big, f.GetPosition());
    EXPECT_EQ(1u, f.Write("!", 1));
    EXPECT_EQ(big + 1, f.GetPosition());
    EXPECT_EQ(big + 1, f.Tell());
    EXPECT_EQ(big - 1, f.Skip(-2));
    EXPECT_EQ((uint64_t)(big + 1), f.ReadSize());
    EXPECT_EQ(big + 1, f.GetSize());
    // The position was big - 1 before the two size calls and is 0 after them, hence the new Seek
    // before the byte is read back.
    EXPECT_EQ(0, f.GetPosition());
    EXPECT_EQ(big, f.Seek(big));
    char c = 0;
    EXPECT_EQ(1u, f.Read(&c, 1));
    EXPECT_EQ('!', c);
    f.Close();
}

TEST_F(FileTest, PathCreatorMakesAndRemovesFolders) {
    LetStringW target((g_base + L"x\\y\\z\\f.txt").c_str());
    StringList made;
    ASSERT_EQ(0u, PathCreator::CreateFolders(target, made));
    ASSERT_EQ(3u, made.Count());
    // Deepest folder first: in this order each one is empty when its turn to be removed comes. The
    // part after the last backslash, f.txt, is not made into a folder.
    EXPECT_EQ(g_base + L"x\\y\\z\\", made.At(0)->CStr());
    EXPECT_EQ(g_base + L"x\\y\\", made.At(1)->CStr());
    EXPECT_EQ(g_base + L"x\\", made.At(2)->CStr());
    EXPECT_TRUE(FileExists(g_base + L"x\\y\\z"));

    // All there already: nothing made.
    StringList again;
    EXPECT_EQ(0u, PathCreator::CreateFolders(target, again));
    EXPECT_EQ(0u, again.Count());

    PathCreator creator;
    // False is the success answer here, as the folders found below show.
    EXPECT_FALSE(creator.Create(LetStringW((g_base + L"p\\q\\f.txt").c_str())));
    EXPECT_EQ(2u, creator.Created().Count());
    EXPECT_TRUE(FileExists(g_base + L"p\\q"));
    creator.Rollback();
    EXPECT_FALSE(FileExists(g_base + L"p"));
    EXPECT_EQ(0u, creator.Created().Count());

    StringList bare;
    // 1 means the path has no folder part; a folder that cannot be made gives 2, as below.
    EXPECT_EQ(1u, PathCreator::CreateFolders(LetStringW(L"name.txt"), bare));

    // A file in the way of a folder: what was made is removed again.
    WriteBytes(g_base + L"plain", "p", 1);
    StringList blocked;
    EXPECT_EQ(2u, PathCreator::CreateFolders(LetStringW((g_base + L"plain\\sub\\f.txt").c_str()),
                                             blocked));
    EXPECT_EQ(0u, blocked.Count());
}

TEST_F(FileTest, CreateIfNotExistAndPathParts) {
    std::wstring path = g_base + L"made\\deeper\\new.txt";
    LetFile f(path.c_str());
    EXPECT_EQ(0u, f.CreateIfNotExist());
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(f.IsOpen());
    // 2 tells that the file was there already, 0 that it was made.
    EXPECT_EQ(2u, f.CreateIfNotExist());
    EXPECT_TRUE(FileExists(path));

    LetStringW folder;
    f.GetFolder(folder);
    EXPECT_EQ(g_base + L"made\\deeper\\", folder.CStr());
    // SetPart and SetFileName change only the stored path. The file on disk is still new.txt, so
    // the name is put back before Rename needs it.
    f.SetPart(LetStringW(L"txt2"), LETFILE_PART_EXTENSION);
    EXPECT_EQ(g_base + L"made\\deeper\\new.txt2", f.Path().CStr());
    f.SetPart(LetStringW(L"old"), LETFILE_PART_BASENAME);
    EXPECT_EQ(g_base + L"made\\deeper\\old.txt2", f.Path().CStr());
    f.SetFileName(LetStringW(L"new.txt"));
    EXPECT_EQ(path, f.Path().CStr());

    EXPECT_FALSE(f.Rename(LetStringW(L"renamed.txt"), false));  // not allowed
    f.SetRenameAllowed(true);
    EXPECT_TRUE(f.Rename(LetStringW(L"renamed.txt"), false));
    EXPECT_TRUE(FileExists(g_base + L"made\\deeper\\renamed.txt"));
    // The stored path follows the rename, so Probe finds the file under its new name.
    EXPECT_TRUE(f.Probe());
    f.SetWrite(true);
    EXPECT_TRUE(f.Backup());
    EXPECT_TRUE(FileExists(g_base + L"made\\deeper\\renamed.bak"));
    EXPECT_TRUE(f.Delete());
    EXPECT_FALSE(FileExists(g_base + L"made\\deeper\\renamed.bak"));
    EXPECT_FALSE(f.Probe());
}
