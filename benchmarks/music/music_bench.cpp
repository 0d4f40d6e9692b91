// Prints figures of the music subsystem (asserts nothing):
//   - Fft::Transform of the Windows Media Player line (1024 in, 2048 points);
//   - one analysis step per display mode and source, 5000 steps each, with
//     the picture but without a window (no GDI copy);
//   - the period spread of the 20 ms timer thread;
//   - the delay from a beat's onset in bass.dll's signal to the output word
//     on the simulated port: the steps run on the recording's timer thread,
//     the word goes through LptOutput and the WinRing0 stand-in, and the
//     port's write log (LUMORA_PORT_LOG) gives the time of each register
//     write.
// Run from the build's bin folder (bass.dll and WinRing0.dll beside it):
//   wine-run.sh music_bench.exe [steps]
// The simulated port is "music_bench" unless LUMORA_SIMPORT names another.
#include <windows.h>
#include <algorithm>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

#include "basscontrols.h"
#include "fft.h"
#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "lptoutput.h"
#include "musichost.h"
#include "playerdata.h"
#include "portlog.h"
#include "quiethost.h"
#include "testregistry.h"

namespace {

double g_TickUs = 1.0;

double NowUs() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart * g_TickUs;
}

void Report(const char* what, std::vector<double>& v, const char* unit) {
    if (v.empty()) {
        printf("%-34s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    const double median = v[v.size() / 2];
    const double p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    printf("%-34s median %9.2f  p99 %9.2f  max %9.2f  min %9.2f %s  (n=%u)\n", what, median, p99,
           v.back(), v.front(), unit, static_cast<unsigned>(v.size()));
}

class BenchHost : public QuietMusicHost {
public:
    BenchHost() : QuietMusicHost(0, MusicSettings{0, 1, 0, 2, 12, 1, 100}) {}

    void WriteOutput(uint32_t word) override {
        last = word;
        ++writes;
        if (port)
            port->Write(word);
    }
    uint32_t WaitOutputReady() override { return port ? port->WaitReady() : 0; }
    uint32_t RawStop(uint32_t) override { return 1; }

    volatile uint32_t last = 0;
    volatile uint32_t writes = 0;
    // The port object the words go to; none while the step costs are taken.
    LptOutput* port = nullptr;
};

void BenchFft(int runs) {
    Fft fft;
    fft.Init(1024, 1024, 1, 1.0f);
    std::vector<float> in(1024), out(1024);
    for (int i = 0; i < 1024; ++i)
        in[i] = static_cast<float>(sin(i * 0.3) * 0.5);
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const double t0 = NowUs();
        fft.Transform(in.data(), out.data());
        t.push_back(NowUs() - t0);
    }
    Report("Fft::Transform 1024/2048", t, "us");
}

void FillRecords(WinampVisModule& w, AimpVisualData& a, TimedLevel& m, int frame) {
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 1024; ++i) {
            const double s = 0.6 * sin(2 * 3.14159265 * (4 + (frame % 7)) * i / 1024);
            const int v = static_cast<int>(127 * s);
            if (i < 576) {
                w.waveformData[c][i] = static_cast<unsigned char>(static_cast<signed char>(v));
                w.spectrumData[c][i] = static_cast<unsigned char>(i < 40 ? 200 - i * 4 : 10);
            }
            if (i < 512)
                a.waveform[c][i] = static_cast<signed char>(v);
            if (i < 256)
                a.spectrum[c][i] = static_cast<unsigned char>(i < 20 ? 200 - i * 8 : 10);
            m.waveform[c][i] = static_cast<unsigned char>(128 + v);
        }
    }
}

void BenchSteps(BenchHost& host, int steps) {
    static const char* kModes[4] = {"bands", "columns", "spectrogram", "scope"};
    basstest::Configure("manual=1;inputs=2;source=beat:500,40,150,0.9;reset=1");

    // Recording input.
    {
        kbSignalSources sources;
        auto* line = new kbSourceWaveIn(0, 0, kComponentWaveOut, L"Stereo mix", L"Bench");
        sources.Add(line);
        host.sources = &sources;
        host.settings.hostCode = 0;
        if (sources.StartLine(0, 2) != 0) {
            printf("recording start failed\n");
            return;
        }
        StopBassTimer(kBassTimerId);  // the steps below are the only ones
        basstest::Advance(2048);
        for (uint32_t mode = 0; mode < 4; ++mode) {
            host.mode = mode;
            std::vector<double> t;
            for (int i = 0; i < steps; ++i) {
                basstest::Advance(882);
                const double t0 = NowUs();
                AnalyseMusic(kBassTimerId, 0, basstest::TimerUser(line), 0, 0);
                t.push_back(NowUs() - t0);
            }
            char what[64];
            snprintf(what, sizeof(what), "step recording %s", kModes[mode]);
            Report(what, t, "us");
        }
        sources.StopCurrent();
    }

    // Players.
    static WinampVisModule winamp;
    static AimpVisualData aimp;
    static TimedLevel wmp;
    struct Player {
        const char* name;
        uint32_t host;
        DWORD_PTR word;
    };
    const Player players[] = {{"Winamp", 1, 1024}, {"AIMP2", 2, 512}, {"WMP", 3, 2048}};
    g_WinampModule = &winamp;
    g_AimpData = &aimp;
    g_WmpLevels = &wmp;
    for (const Player& p : players) {
        kbSignalSources sources;
        sources.BuildLines(p.host);
        sources.Select(1);
        sources.StartLine(kCurrentLine, 2);
        host.sources = &sources;
        host.settings.hostCode = p.host;
        for (uint32_t mode = 0; mode < 4; ++mode) {
            host.mode = mode;
            std::vector<double> t;
            for (int i = 0; i < steps; ++i) {
                FillRecords(winamp, aimp, wmp, i);
                const double t0 = NowUs();
                AnalyseMusic(0, 0, p.host, p.word, p.word);
                t.push_back(NowUs() - t0);
            }
            char what[64];
            snprintf(what, sizeof(what), "step %s %s", p.name, kModes[mode]);
            Report(what, t, "us");
        }
        sources.StopCurrent();
    }
    host.sources = nullptr;
}

std::vector<double> g_Ticks;
void CALLBACK Tick(UINT, UINT msg, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (msg == 0)
        g_Ticks.push_back(NowUs() / 1000.0);
}

void BenchTimer(int periods) {
    g_Ticks.clear();
    g_Ticks.reserve(periods + 16);
    StartBassTimer(20, 2, Tick, 0, 0x101);
    Sleep(20 * periods + 10);
    StopBassTimer(kBassTimerId);
    std::vector<double> d;
    for (size_t i = 1; i < g_Ticks.size(); ++i)
        d.push_back(g_Ticks[i] - g_Ticks[i - 1]);
    Report("timer period (20 ms)", d, "ms");
}

// Settings keys of the benchmark's port (HKCU: "plugin", HKLM: "addr").
const wchar_t kBenchUserKey[] = L"Software\\LumoraBench\\music";
const wchar_t kBenchLptKey[] = L"Software\\LumoraBench\\music_lpt";
const uint16_t kBenchBase = 0x378;

// Opens the port object on the simulated port through the WinRing0
// stand-in. False when the port layer chose another path.
bool OpenBenchPort(LptOutput* port) {
    wchar_t name[100];
    if (GetEnvironmentVariableW(L"LUMORA_SIMPORT", name, 100) == 0)
        SetEnvironmentVariableW(L"LUMORA_SIMPORT", L"music_bench");
    SetRegDword(HKEY_CURRENT_USER, kBenchUserKey, L"plugin", 0);
    SetRegDword(HKEY_LOCAL_MACHINE, kBenchLptKey, L"addr", kBenchBase);
    if (InitIO(0, kBenchUserKey) != INITIO_WINRING0)
        return false;
    return port->SetBaseAndKey(0, kBenchLptKey) && port->SetWidth(12) &&
           port->GetBase() == kBenchBase;
}

// The words of a width-12 port in its write log, each at the time of its
// control register write (the second write of a word), in microseconds
// since the log's first line.
void ReadPortWords(const char* path, std::vector<double>* times, std::vector<uint32_t>* words) {
    for (const LoggedWord& w :
         LoggedWords(ReadPortLog(std::string(path)), kBenchBase, LPT_CONTROL_XOR)) {
        times->push_back(w.us);
        words->push_back(w.word);
    }
}

void BenchBeatDelay(BenchHost& host, int seconds) {
    LptOutput port;
    if (!OpenBenchPort(&port)) {
        printf("%-34s the simulated port could not be opened (WinRing0.dll missing?)\n",
               "beat to port");
        return;
    }
    char logPath[MAX_PATH + 32];
    GetTempPathA(MAX_PATH, logPath);
    strcat(logPath, "music_bench_port.log");

    basstest::Configure("manual=0;source=beat:500,40,150,0.9;reset=1");
    kbSignalSources sources;
    auto* line = new kbSourceWaveIn(0, 0, kComponentWaveOut, L"Stereo mix", L"Bench");
    sources.Add(line);
    host.sources = &sources;
    host.settings.hostCode = 0;
    host.settings.autoGain = 0;
    for (uint32_t mode : {2u, 3u}) {
        host.mode = mode;
        DeleteFileA(logPath);
        SetEnvironmentVariableA("LUMORA_PORT_LOG", logPath);
        // The log counts from its first write: a dark word written now ties
        // its clock to timeGetTime, the clock of the stand-in's signal.
        const DWORD logStart = timeGetTime();
        port.Write(0);
        host.port = &port;
        if (sources.StartLine(0, 2) != 0) {
            printf("recording start failed\n");
            host.port = nullptr;
            return;
        }
        const LumoraBassState s = basstest::State();
        Sleep(seconds * 1000);
        sources.StopCurrent();
        host.port = nullptr;
        SetEnvironmentVariableA("LUMORA_PORT_LOG", nullptr);
        port.Write(0);  // closes the log
        std::vector<double> times;
        std::vector<uint32_t> words;
        ReadPortWords(logPath, &times, &words);
        DeleteFileA(logPath);

        std::vector<double> delays;
        int missed = 0;
        for (int k = 1; k < seconds * 2; ++k) {
            // Beat k starts k * 500 ms after the recording's first frame.
            const double onsetUs =
                (static_cast<double>(static_cast<int32_t>(s.startTime - logStart)) + k * 500.0) *
                1000.0;
            bool found = false;
            for (size_t i = 0; i < words.size(); ++i) {
                if (times[i] >= onsetUs && words[i] == 0xFFF) {
                    const double ms = (times[i] - onsetUs) / 1000.0;
                    if (ms < 400)
                        delays.push_back(ms);
                    else
                        ++missed;
                    found = true;
                    break;
                }
            }
            if (!found)
                ++missed;
        }
        char what[64];
        snprintf(what, sizeof(what), "beat to port, mode %u", mode);
        Report(what, delays, "ms");
        if (missed)
            printf("%-34s %d beats without an all-on word\n", "", missed);
    }
    host.sources = nullptr;
    ReleaseIO();
}

}  // namespace

int main(int argc, char** argv) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    g_TickUs = 1e6 / static_cast<double>(f.QuadPart);
    const int steps = argc > 1 ? atoi(argv[1]) : 5000;
    timeBeginPeriod(1);

    EngineLock.Init(LOCK_LEVEL_LIBRARY);
    static BenchHost host;
    g_MusicHost = &host;
    kbBass bass;
    if (LoadBass() != 0 || !CreateMusicPicture()) {
        printf("bass.dll or the picture is missing\n");
        return 1;
    }
    g_Music.half = 0;
    g_Music.countdown = 0;

    printf("music benchmark: %d steps per case\n", steps);
    BenchFft(steps);
    BenchSteps(host, steps);
    BenchTimer(250);
    BenchBeatDelay(host, 5);

    FreeMusicPicture();
    g_MusicHost = nullptr;
    timeEndPeriod(1);
    return 0;
}
