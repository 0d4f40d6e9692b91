// Runs a program of the build as a child process and takes what it prints.
#pragma once

#include <windows.h>

#include <string>

struct ProgramOutput {
    DWORD exitCode = 0xFFFFFFFF;  // stays so when the program could not be started
    std::string out;              // standard output, CR removed from the line ends
};

// Starts commandLine (found in the working folder or on the path) with its
// standard output on a pipe and standard error and input shared with this
// program, reads the output to its end, and waits up to waitMs for the exit.
ProgramOutput RunProgram(const std::wstring& commandLine, DWORD waitMs = INFINITE);
