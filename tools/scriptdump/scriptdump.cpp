// scriptdump.exe FILE - compiles FILE and prints the program, one word a line
// as 8 upper-case hex digits, then the compiler's report as
// "report XXXXXXXX XXXXXXXX". A script refused for its size prints no word.
//
// The file is read as the kernel reads it: at most 8 MiB, and UTF-16 with a
// byte-order mark is turned into ANSI text first. Exit code 0, or 1 when the
// file cannot be read (or is larger) and 2 on a usage error.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "letstack.h"
#include "letstream.h"
#include "lptcompiler.h"

namespace {

// Largest script file, as for the kernel.
const DWORD kMaxScriptBytes = 0x800000;

// A compiler whose reports are kept for printing.
class DumpCompiler : public LptCompiler {
public:
    DumpCompiler() : code(0), argument(0), reports(0) {}
    void Report(uint32_t c, uint32_t a) override {
        code = c;
        argument = a;
        reports++;
    }
    uint32_t code;
    uint32_t argument;
    uint32_t reports;
};

// Reads the whole file into the memory stream; null, or why it could not.
const char* ReadScript(const wchar_t* path, LetMemoryStream& memory) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "cannot open";
    char chunk[65536];
    DWORD got = 0;
    DWORD total = 0;
    const char* failure = nullptr;
    for (;;) {
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            failure = "cannot read";
            break;
        }
        if (got == 0)
            break;
        if (total + got > kMaxScriptBytes) {
            failure = "larger than 8 MiB:";
            break;
        }
        if (memory.Write(chunk, got) != got) {
            failure = "out of memory reading";
            break;
        }
        total += got;
    }
    CloseHandle(file);
    return failure;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: scriptdump FILE\n");
        return 2;
    }
    LetMemoryStream memory;
    if (const char* failure = ReadScript(argv[1], memory)) {
        fprintf(stderr, "scriptdump: %s %ls\n", failure, argv[1]);
        return 1;
    }
    memory.ConvertUnicode();
    memory.Rewind();

    DumpCompiler compiler;
    compiler.Attach(&memory);
    compiler.ClearLines();
    while (compiler.ScanLine()) {
    }
    compiler.Compile();

    const ScriptProgram& program = compiler.Program();
    // Buffered output: a program may hold millions of words.
    static char out[1 << 16];
    setvbuf(stdout, out, _IOFBF, sizeof out);
    for (uint32_t i = 0; i < program.Count(); i++)
        printf("%08X\n", program.At(i));
    printf("report %08X %08X\n", compiler.code, compiler.argument);
    fflush(stdout);
    return 0;
}
