// The running program's folder, a folder of the program's own beside it,
// file names of the program's own in the temporary folder, writing and
// reading a whole file, and the removal of a folder a test made.
#pragma once

#include <windows.h>

#include <string>

// The folder of the running program, with a trailing separator.
std::wstring ExeFolder();

// Creates <program folder>\<prefix>_<process id>\ (it may exist already)
// and returns it with its trailing backslash.
std::wstring MakeOwnFolder(const wchar_t* prefix);

// <temporary folder><stem>_<process id><ending>, e.g. TempPath(L"clock",
// L".txt"): a name no other test program running at the same time uses.
std::wstring TempPath(const std::wstring& stem, const std::wstring& ending);

// Writes the n bytes to path, creating the file or emptying it first. False
// when the file cannot be opened or not all bytes were written.
bool WriteWholeFile(const std::wstring& path, const void* bytes, size_t n);

// The bytes of the file at path (read while others may still write it);
// empty when it does not exist.
std::string ReadWholeFile(const std::wstring& path);

// The whole file as UTF-16 code units (a byte-order mark stays the first
// unit); empty when it cannot be read. Another program may write it still.
std::wstring ReadUtf16File(const std::wstring& path);

// True when a file or folder is at path.
bool FileExists(const std::wstring& path);

// Deletes folder (given with a trailing backslash) and everything below it;
// what cannot be deleted stays.
void RemoveTree(const std::wstring& folder);
