// The running program's folder, a folder of the program's own beside it, and
// the removal of a folder a test made.
#pragma once

#include <windows.h>

#include <string>

// The folder of the running program, with a trailing separator.
std::wstring ExeFolder();

// Creates <program folder>\<prefix>_<process id>\ (it may exist already)
// and returns it with its trailing backslash.
std::wstring MakeOwnFolder(const wchar_t* prefix);

// True when a file or folder is at path.
bool FileExists(const std::wstring& path);

// Deletes folder (given with a trailing backslash) and everything below it;
// what cannot be deleted stays.
void RemoveTree(const std::wstring& folder);
