// compile_bench.exe - how fast the script compiler reads scripts.
//
// Prints, for a 1 MiB and an 8 MiB script of mixed statements, the compile
// time in MB/s and lines/s, and the time to compile and resolve a script of
// 100,000 labels and 100,000 references to them (and of twice as many, to
// show that the time grows linearly), and the same for names crafted to
// collide in the low bits of FNV-1a. Each figure is the best of kRuns runs,
// so that a busy machine disturbs it less. Asserts nothing.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "collidingnames.h"
#include "letstack.h"
#include "letstream.h"
#include "lptcompiler.h"

namespace {

// Runs of each measurement; the fastest is printed.
const int kRuns = 3;

class QuietCompiler : public LptCompiler {
public:
    void Report(uint32_t, uint32_t) override {}
};

double Now() {
    static LARGE_INTEGER freq = {};
    if (freq.QuadPart == 0)
        QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)freq.QuadPart;
}

// A script of about bytes bytes made of the statements a light show uses.
std::string MixedScript(size_t bytes, unsigned& lines) {
    static const char* const kLines[] = {
        "start:",
        "cmd count 12 ; twelve outputs",
        "speed 5",
        "do 8",
        "{",
        "  x1x0_1?!0 2",
        "  rol 3",
        "  and (1 3 5 7)",
        "  sleep 20",
        "}",
        "random goto left right middle",
        "left: call flash 2",
        "$ 0x0F0",
        "shift + 1 4",
        "right: inc 3",
        "try 2",
        "ins 1010",
        "test i 2",
        "jnz start",
        "sub flash",
        "on",
        "delay 10",
        "off",
        "ret",
        "middle: goto start",
    };
    const unsigned n = sizeof kLines / sizeof kLines[0];
    std::string s;
    s.reserve(bytes + 64);
    lines = 0;
    for (unsigned i = 0; s.size() < bytes; i = (i + 1) % n) {
        s += kLines[i];
        s += "\r\n";
        lines++;
    }
    return s;
}

struct Timing {
    double seconds;         // line scan and compilation
    double compileSeconds;  // compilation alone
    uint32_t words;
    bool overflowed;
};

// Scans the text into lines and compiles them.
Timing CompileOnce(const std::string& text) {
    LetMemoryStream memory;
    memory.Write(text.data(), (unsigned)text.size());
    memory.Rewind();
    QuietCompiler compiler;
    double t0 = Now();
    compiler.Attach(&memory);
    compiler.ClearLines();
    while (compiler.ScanLine()) {
    }
    double t1 = Now();
    compiler.Compile();
    double t2 = Now();
    return {t2 - t0, t2 - t1, compiler.Program().Count(), compiler.Overflowed()};
}

// The best of kRuns scans and compilations of the text.
Timing CompileText(const std::string& text) {
    Timing best = CompileOnce(text);
    for (int i = 1; i < kRuns; i++) {
        Timing t = CompileOnce(text);
        if (t.seconds < best.seconds)
            best.seconds = t.seconds;
        if (t.compileSeconds < best.compileSeconds)
            best.compileSeconds = t.compileSeconds;
    }
    return best;
}

void CompileSpeed(const char* name, size_t bytes) {
    unsigned lines = 0;
    std::string text = MixedScript(bytes, lines);
    Timing t = CompileText(text);
    printf("compile %s: %u bytes, %u lines, %u words%s\n", name, (unsigned)text.size(), lines,
           t.words, t.overflowed ? " (refused: too large)" : "");
    printf("  scan + compile %7.3f s  %6.2f MB/s  %9.0f lines/s\n", t.seconds,
           text.size() / t.seconds / 1e6, lines / t.seconds);
    printf("  compile alone  %7.3f s  %6.2f MB/s  %9.0f lines/s\n", t.compileSeconds,
           text.size() / t.compileSeconds / 1e6, lines / t.compileSeconds);
}

void NameResolution(unsigned labels) {
    std::string text;
    for (unsigned i = 0; i < labels; i++)
        text += "label_" + std::to_string(i) + ":\r\non\r\n";
    for (unsigned i = labels; i-- > 0;)
        text += "goto label_" + std::to_string(i) + "\r\n";
    Timing t = CompileText(text);
    printf(
        "names %u labels and %u references (%u words): scan + compile %.3f s, compile alone %.3f "
        "s\n",
        labels, labels, t.words, t.seconds, t.compileSeconds);
}

// Labels whose decorated names share the low 20 bits of FNV-1a, each used
// by one goto: the names a hostile script would choose.
void CraftedNames(unsigned labels) {
    std::string text;
    for (const std::string& n : CollidingNames(labels, 20))
        text += n + ":\r\non\r\n" + "goto " + n + "\r\n";
    Timing t = CompileText(text);
    printf(
        "crafted colliding names %u labels and %u references (%u words): scan + compile %.3f s, "
        "compile alone %.3f s\n",
        labels, labels, t.words, t.seconds, t.compileSeconds);
}

}  // namespace

int main() {
    CompileSpeed("1 MiB", 1u << 20);
    CompileSpeed("8 MiB", 8u << 20);
    NameResolution(100000);
    // Twice the names in about twice the time: the lookup is linear.
    NameResolution(200000);
    CraftedNames(25000);
    CraftedNames(100000);
    CraftedNames(200000);
    return 0;
}
