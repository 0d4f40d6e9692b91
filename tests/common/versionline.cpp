/*
 * Formats the system's version as a trace line and cuts texts of that shape out of a log, so that
 * the two can be compared directly.
 */
#include "versionline.h"

#include <windows.h>
#include <wchar.h>

std::wstring SystemVersionLine() {
    OSVERSIONINFOW v = {};
    v.dwOSVersionInfoSize = sizeof(v);
    if (!GetVersionExW(&v))
        return std::wstring();
    wchar_t line[80];
    swprintf(line, 80, L"Windows version=%lu.%lu build %lu", v.dwMajorVersion, v.dwMinorVersion,
             v.dwBuildNumber);
    return line;
}

std::vector<std::wstring> VersionLines(const std::wstring& log) {
    static const wchar_t kStart[] = L"Windows version=";
    std::vector<std::wstring> lines;
    for (size_t at = log.find(kStart); at != std::wstring::npos; at = log.find(kStart, at + 1)) {
        size_t build = log.find(L" build ", at);
        if (build == std::wstring::npos)
            break;
        // Skips the 7 characters of " build " to the first digit; " build 7601 x" is cut after
        // 7601.
        size_t end = build + 7;
        while (end < log.size() && iswdigit(log[end]))
            ++end;
        lines.push_back(log.substr(at, end - at));
    }
    return lines;
}
