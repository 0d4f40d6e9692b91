// The engine's "Windows version=%d.%d build %d" trace line: what it reads
// on this system, and the lines of that kind in a log file's text.
#pragma once

#include <string>
#include <vector>

// The line for the version this process's system reports (GetVersionExW).
std::wstring SystemVersionLine();

// Every "Windows version=..." text of the log, each cut at the end of its
// build number (the error text that follows it is left out).
std::vector<std::wstring> VersionLines(const std::wstring& log);
