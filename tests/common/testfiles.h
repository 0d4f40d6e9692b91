// The running program's folder and the removal of a folder a test made.
#pragma once

#include <windows.h>

#include <string>

// The folder of the running program, with a trailing separator.
std::wstring ExeFolder();

// Deletes folder (given with a trailing backslash) and everything below it;
// what cannot be deleted stays.
void RemoveTree(const std::wstring& folder);
