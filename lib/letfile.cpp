// LetFile and PathCreator.
#include "letfile.h"

#include "cmnfuncs.h"

#include <windows.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <wchar.h>

// Paths shorter than this are ignored by the constructors.
static const unsigned MIN_PATH_CHARS = 2;

uint32_t PathCreator::CreateFolders(const LetStringW& folderPath, StringList& list) {
    list.Free();
    // Candidates, deepest first: D:\a\b\f.txt gives D:\a\b\, D:\a\, D:\.
    LetStringW work(folderPath);
    while (work.StripToSeparator()) {
        list.Add(work);
        work.DropLast();
    }
    uint32_t count = list.Count();
    if (count == 0)
        return 1;
    bool stopped = false;
    for (uint32_t i = count; i-- > 0;) {
        LetStringW* folder = list.At(i);
        if (!folder)
            continue;
        if (_wmkdir(folder->CStr()) == 0)
            continue;
        int err = errno;
        list.DeleteAt(i);
        if (err == ENOENT) {
            stopped = true;
            break;
        }
    }
    list.Compact();
    if (!stopped)
        return 0;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        LetStringW* folder = list.At(i);
        if (folder)
            _wrmdir(folder->CStr());
    }
    list.Free();
    return 2;
}

bool PathCreator::Create(const LetStringW& folderPath) {
    path.Assign(folderPath);
    uint32_t result = CreateFolders(path, created);
    return result == 1 || result == 2;
}

void PathCreator::Rollback() {
    for (uint32_t i = 0; i < created.Count(); ++i) {
        LetStringW* folder = created.At(i);
        if (folder)
            _wrmdir(folder->CStr());
    }
    created.Free();
}

void PathCreator::RollbackIfAny() {
    if (created.Count())
        Rollback();
}

LetFile::LetFile()
    : descriptor(LETFILE_NOT_OPEN),
      readAccess(false),
      writeAccess(false),
      renameAllowed(false),
      reserved(false),
      createRead(true),
      createWrite(true) {}

LetFile::LetFile(const wchar_t* filePath) : LetFile() {
    LetStringW p(filePath);
    if (p.Length() >= MIN_PATH_CHARS) {
        path.SetPath(p);
        folderCreator.SetPath(p);
    }
}

LetFile::LetFile(const LetStringW& filePath) : LetFile() {
    if (filePath.Length() >= MIN_PATH_CHARS) {
        path.SetPath(filePath);
        folderCreator.SetPath(filePath);
    }
}

LetFile::LetFile(const LetStringW* filePath) : LetFile() {
    if (filePath && filePath->Length() >= MIN_PATH_CHARS) {
        path.SetPath(*filePath);
        folderCreator.SetPath(*filePath);
    }
}

LetFile::~LetFile() {}

bool LetFile::IsValid(unsigned) { return true; }

// Write and Read: -1 from the run-time library is 0 bytes; the position
// moves only by what was transferred.
unsigned LetFile::Write(const void* data, unsigned n) {
    if (descriptor == LETFILE_NOT_OPEN || !data || n == 0)
        return 0;
    int done = _write(descriptor, data, n);
    if (done <= 0)
        return 0;
    position += done;
    return (unsigned)done;
}

unsigned LetFile::Read(void* data, unsigned n) {
    if (descriptor == LETFILE_NOT_OPEN || !data || n == 0)
        return 0;
    int done = _read(descriptor, data, n);
    if (done <= 0)
        return 0;
    position += done;
    return (unsigned)done;
}

void LetFile::Reset() {}

long long LetFile::Seek(long long pos) {
    if (descriptor == LETFILE_NOT_OPEN)
        return -1;
    long long at = _lseeki64(descriptor, pos, SEEK_SET);
    if (at < 0)
        return -1;
    position = at;
    return at;
}

long long LetFile::Skip(int delta) {
    if (descriptor == LETFILE_NOT_OPEN)
        return -1;
    long long at = _lseeki64(descriptor, (long long)delta, SEEK_CUR);
    if (at < 0)
        return -1;
    position = at;
    return at;
}

long long LetFile::Tell() {
    if (descriptor == LETFILE_NOT_OPEN)
        return -1;
    return _telli64(descriptor);
}

bool LetFile::Open() {
    position = 0;
    LogLine(path.Path().CStr());
    LogText(L"LetFile::Open() ");
    if (descriptor != LETFILE_NOT_OPEN) {
        LogLine(L"false calling!");
        return false;
    }
    int flags;
    if (readAccess && writeAccess) {
        flags = _O_RDWR | _O_BINARY;
    } else if (readAccess) {
        flags = _O_RDONLY | _O_BINARY;
    } else if (writeAccess) {
        flags = _O_WRONLY | _O_BINARY;
    } else {
        LogLine(L"No access flags defined!");
        flags = _O_RDONLY | _O_BINARY;
    }
    int mode = 0;
    if (createRead)
        mode |= _S_IREAD;
    if (createWrite)
        mode |= _S_IWRITE;
    if (path.Path().Length() < MIN_PATH_CHARS) {
        LogLine(L" Fail!");
        return false;
    }
    int fd = _wopen(path.Path().CStr(), flags, mode);
    if (fd == -1) {
        LogLine(L" Fail!");
        descriptor = LETFILE_NOT_OPEN;
        return false;
    }
    descriptor = fd;
    LogLine(L" Success!");
    return true;
}

bool LetFile::Close() {
    position = 0;
    LogLine(path.Path().CStr());
    LogText(L"LetFile::Close() ");
    if (descriptor == LETFILE_NOT_OPEN) {
        LogLine(L" false calling!");
        return false;
    }
    int rc = _close(descriptor);
    descriptor = LETFILE_NOT_OPEN;
    if (rc != 0) {
        LogLine(L" Fail!");
        return false;
    }
    LogLine(L" Success!");
    return true;
}

uint64_t LetFile::ReadSize() {
    if (descriptor == LETFILE_NOT_OPEN)
        return 0;
    long long end = _lseeki64(descriptor, 0, SEEK_END);
    if (end < 0)
        end = 0;
    streamCapacity = end;
    streamSize = end;
    _lseeki64(descriptor, 0, SEEK_SET);
    position = 0;
    return (uint64_t)end;
}

// SplitPath: folder (with its last separator) and file name from the full
// path; base name and extension from the file name.
void LetFile::SplitPath() {
    const LetStringW& full = path.Path();
    folder.Assign(full);
    if (!folder.StripToSeparator())
        folder.Empty();
    fileName = full.Mid(folder.Length(), full.Length());
    baseName.Assign(fileName);
    extension.Empty();
    const wchar_t* name = fileName.CStr();
    const wchar_t* dot = wcsrchr(name, L'.');
    if (dot) {
        unsigned at = (unsigned)(dot - name);
        extension = fileName.Mid(at + 1, fileName.Length());
        baseName = fileName.Left(at);
    }
}

void LetFile::RebuildPath() {
    LetStringW full(folder);
    if (full.Length() && full.LastChar() != L'\\' && full.LastChar() != L'/')
        full.Append(L"\\");
    full.Append(fileName);
    path.SetPath(full);
    folderCreator.SetPath(full);
}

void LetFile::SetPart(const LetStringW& value, LetFilePart which) {
    switch (which) {
    case LETFILE_PART_PATH:
        if (value.Length() >= MIN_PATH_CHARS) {
            path.SetPath(value);
            folderCreator.SetPath(value);
        }
        SplitPath();
        return;
    case LETFILE_PART_FOLDER:
        SplitPath();
        folder.Assign(value);
        break;
    case LETFILE_PART_FILENAME:
        SplitPath();
        fileName.Assign(value);
        break;
    case LETFILE_PART_BASENAME:
        SplitPath();
        baseName.Assign(value);
        fileName.Assign(baseName);
        fileName.Append(L".");
        fileName.Append(extension);
        break;
    case LETFILE_PART_EXTENSION:
        SplitPath();
        extension.Assign(value);
        fileName.Assign(baseName);
        fileName.Append(L".");
        fileName.Append(extension);
        break;
    }
    RebuildPath();
}

uint32_t LetFile::CreateIfNotExist() {
    LogLine(L"LetFile::CreateIfNotExist()");
    if (PathCreator::CreateFolders(folderCreator.Path(), folderCreator.Created()) == 2) {
        folderCreator.Rollback();
        LogLine(L"LetFile::Unable to create directory");
        return 1;
    }
    int fd = _wopen(path.Path().CStr(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
    if (fd != -1) {
        _close(fd);
        descriptor = LETFILE_NOT_OPEN;
        return 0;
    }
    LogLine(L" Fail!");
    LogLine(L" File exist!");
    folderCreator.Rollback();
    return 2;
}

void LetFile::GetPath(LetStringW& out) const { out.Assign(path.Path()); }

void LetFile::GetFolder(LetStringW& out) const {
    out.Assign(path.Path());
    if (!out.StripToSeparator())
        out.Empty();
}

bool LetFile::Rename(const LetStringW& newName, bool deleteTarget) {
    if (!renameAllowed)
        return false;
    LetStringW target;
    GetFolder(target);
    target.Append(newName);
    if (deleteTarget)
        _wremove(target.CStr());
    if (_wrename(path.Path().CStr(), target.CStr()) != 0)
        return false;
    path.SetPath(target);
    folderCreator.SetPath(target);
    return true;
}

bool LetFile::Backup() {
    if (!writeAccess)
        return false;
    SplitPath();
    LetStringW name(baseName);
    name.Append(L".bak");
    bool allowed = renameAllowed;
    renameAllowed = true;
    bool done = Rename(name, true);
    renameAllowed = allowed;
    return done;
}

bool LetFile::Probe() {
    if (descriptor != LETFILE_NOT_OPEN)
        return true;
    readAccess = true;
    if (!Open())
        return false;
    Close();
    return true;
}

bool LetFile::Delete() { return _wremove(path.Path().CStr()) == 0; }
