// LetFile: a byte stream over a run-time library file descriptor, opened
// in binary mode with read and/or write access; PathCreator makes the
// missing folders of a path and can remove them again.
//
// Positions are 64-bit. A failed read or write moves nothing; "not open" is
// a descriptor of -1 (0 is a valid descriptor). The destructor does not
// close an open descriptor: callers close explicitly.
#pragma once

#include "letstream.h"
#include "letstringw.h"
#include "stringlist.h"

#include <stdint.h>

// Descriptor value of a file that is not open.
const int LETFILE_NOT_OPEN = -1;

class PathCreator {
public:
    PathCreator() {}
    ~PathCreator() {}

    // Collects the folders of path (deepest first) into list and creates
    // them, shortest first: 0 created (list holds exactly the folders made),
    // 1 nothing to create, 2 failed (what was made is removed again).
    static uint32_t CreateFolders(const LetStringW& folderPath, StringList& list);
    // Sets the path and creates its folders into the member list; true for
    // the results 1 and 2 (nothing made).
    bool Create(const LetStringW& folderPath);
    // Removes every folder in the list, the deepest first; the list is
    // emptied.
    void Rollback();
    // Rollback when the list is not empty.
    void RollbackIfAny();
    void SetPath(const LetStringW& value) { path.Assign(value); }
    void SetPath(const wchar_t* value) { path.Assign(value); }
    const LetStringW& Path() const { return path; }
    LetStringW& Path() { return path; }
    StringList& Created() { return created; }

private:
    LetStringW path;
    StringList created;
};

// Which part of the path LetFile::SetPart sets.
enum LetFilePart {
    LETFILE_PART_PATH = 0,
    LETFILE_PART_FOLDER = 1,
    LETFILE_PART_FILENAME = 2,
    LETFILE_PART_BASENAME = 3,
    LETFILE_PART_EXTENSION = 4
};

class LetFile : public LetStream {
public:
    LetFile();
    // A path of at least 2 characters becomes the path; a shorter one is
    // ignored.
    explicit LetFile(const wchar_t* filePath);
    explicit LetFile(const LetStringW& filePath);
    explicit LetFile(const LetStringW* filePath);
    // Does not close an open descriptor.
    ~LetFile() override;

    bool IsValid(unsigned what) override;  // true
    unsigned Write(const void* data, unsigned n) override;
    unsigned Read(void* data, unsigned n) override;
    void Reset() override;                   // nothing
    long long Seek(long long pos) override;  // -1 on failure, position kept
    long long Skip(int delta) override;      // -1 on failure, position kept
    long long Tell() override;               // -1 when not open

    // Opens with the read/write flags (neither: read-only); false when
    // already open or when the system refuses.
    bool Open();
    // Closes the descriptor; false when none was open or closing failed.
    bool Close();
    // The file's size (64-bit); also its capacity and size; position 0.
    uint64_t ReadSize();

    void SetRead(bool on) { readAccess = on; }
    void SetWrite(bool on) { writeAccess = on; }
    void SetRenameAllowed(bool on) { renameAllowed = on; }
    void SetCreateRead(bool on) { createRead = on; }
    void SetCreateWrite(bool on) { createWrite = on; }
    bool IsOpen() const { return descriptor != LETFILE_NOT_OPEN; }
    int Descriptor() const { return descriptor; }

    // Sets one part of the path and rebuilds the full path as folder, a
    // backslash and file name.
    void SetPart(const LetStringW& value, LetFilePart which);
    void SetPath(const LetStringW& value) { SetPart(value, LETFILE_PART_PATH); }
    void SetFolder(const LetStringW& value) { SetPart(value, LETFILE_PART_FOLDER); }
    void SetFileName(const LetStringW& value) { SetPart(value, LETFILE_PART_FILENAME); }
    // 0 created (and closed again), 1 folders could not be made, 2 the file
    // exists already.
    uint32_t CreateIfNotExist();
    void GetPath(LetStringW& out) const;
    void GetFolder(LetStringW& out) const;
    // Renames within the folder when renaming is allowed.
    bool Rename(const LetStringW& newName, bool deleteTarget);
    // Renames to the same name with the extension "bak" (write allowed).
    bool Backup();
    // True when open; else opens for reading and closes again.
    bool Probe();
    bool Delete();
    bool Stub(uint32_t, uint32_t) { return true; }

    const LetStringW& Path() const { return path.Path(); }
    const LetStringW& BaseName() const { return baseName; }
    const LetStringW& Extension() const { return extension; }
    const LetStringW& FileName() const { return fileName; }

private:
    void SplitPath();
    void RebuildPath();

    int descriptor;
    bool readAccess;
    bool writeAccess;
    bool renameAllowed;
    bool reserved;
    bool createRead;
    bool createWrite;
    PathCreator path;
    PathCreator folderCreator;
    LetStringW baseName;
    LetStringW extension;
    LetStringW fileName;
    LetStringW folder;

    LetFile(const LetFile&) = delete;
    LetFile& operator=(const LetFile&) = delete;
};
