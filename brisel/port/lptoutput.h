// Port output: the process-wide port access layer (IoTable, InitIO/ReleaseIO),
// the raw output plug-in host (RawHostInfo, RawSetupBlock, RAW_ calls) and the
// port object LptOutput through which the engine sets and reads its outputs.
//
// Every I/O entry point lives in g_IoTable and is one word replaced whole, so
// any thread may call through it without a lock. Before InitIO succeeds the
// entries are a harmless four-byte emulation and the RAW_ fallbacks.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdarg.h>
#include <stdint.h>

struct RawHostInfo;
struct RawSetupBlock;

// ---- entry point types (all stdcall, as the libraries export them) -------

typedef short(WINAPI* IoInp32Fn)(unsigned short port);
typedef uint32_t(WINAPI* IoOut32Fn)(unsigned short port, unsigned short value);

typedef uint32_t(WINAPI* RawInitFn)(uint32_t reserved, RawHostInfo* block, uint32_t size,
                                    uint32_t language);
typedef uint32_t(WINAPI* RawCall3Fn)(uint32_t a, uint32_t b, uint32_t c);  // Info, Start, Stop
typedef uint32_t(WINAPI* RawSetupFn)(HWND parent, RawSetupBlock* block, uint32_t size,
                                     uint32_t language);
typedef uint32_t(WINAPI* RawSetValueFn)(uint32_t value);
typedef uint32_t(WINAPI* RawCall0Fn)(void);  // GetValue32, GetInValue32, WaitValue32

typedef uint32_t(WINAPI* RemapFn)(uint32_t word);

// Callbacks the host offers the plug-in.
typedef uint32_t(WINAPI* RawErrorCallbackFn)(uint32_t a, uint32_t b, uint32_t code, uint32_t c,
                                             uint32_t d);
typedef uint32_t(WINAPI* RawSetupCallbackFn)(uint32_t command, uint32_t a, uint32_t b,
                                             uint32_t c);
typedef void(__cdecl* RawTraceSinkFn)(uint32_t flags, const wchar_t* format, va_list args);

// ---- limits and fixed values ----------------------------------------------

enum : uint32_t {
    IO_MODE_PORT = 0,          // output mode: LPT registers through Inp32/Out32
    IO_MODE_RAW_DEFAULT = 3,   // initial output mode (any non-zero value is raw)

    INITIO_FAILED = 0,         // InitIO results
    INITIO_INPOUT32 = 1,
    INITIO_WINRING0 = 2,
    INITIO_RAW = 3,

    IOERR_WINRING0 = 1,        // last error of a failed InitIO
    IOERR_INPOUT32 = 2,
    IOERR_WINDOWS_VERSION = 3,
    IOERR_RAW_MISSING = 10,
    IOERR_RAW_INIT = 11,
    IOERR_RAW_START = 12,

    IOERR_NOT_NEAR_MODULE = 0x2000017A,  // LoadLibraryNearModule: not in the own folder

    NEAR_MODULE_SEARCH_PATH = 0,  // LoadLibraryNearModule flags
    NEAR_MODULE_OWN_FOLDER = 1,
    NEAR_MODULE_THEN_SEARCH = 2,  // bit: fall back to the search path

    RAW_HOST_INFO_SIZE = 88,
    RAW_SETUP_BLOCK_SIZE = 8,
    RAW_STOP_CLOSE = 0,        // RAW_Stop modes used by the engine
    RAW_STOP_PACKET = 1,
    RAW_STOP_POLL_ENDED = 256,

    LPT_MAX_WIDTH = 12,
    LPT_INPUTS = 5,
    LPT_PINS = 25,
    LPT_DEFAULT_BASE = 888,    // 0x378
    LPT_CONTROL_XOR = 0x0B,    // STROBE, AUTOFEED, SELECT IN are inverted by the port
    LPT_STATUS_BUSY = 0x80,
    LPT_PIN_OUTPUT = 0x80,     // pin table entry flags
    LPT_PIN_INPUT = 0x40,
};

// ---- the process-wide I/O table -----------------------------------------

struct IoTable {
    IoInp32Fn Inp32;
    IoOut32Fn Out32;
    RawInitFn RAW_Init;
    RawCall3Fn RAW_Info;
    RawCall3Fn RAW_Start;
    RawCall3Fn RAW_Stop;
    RawSetupFn RAW_Setup;
    RawSetValueFn RAW_SetValue32;
    RawCall0Fn RAW_GetValue32;
    RawCall0Fn RAW_GetInValue32;
    RawCall0Fn RAW_WaitValue32;
    uint8_t inputBits[LPT_INPUTS];  // status bit of inputs 0..4: 6, 7, 5, 4, 3
    uint8_t pinTable[LPT_PINS];     // DB-25 pins 1..25: 0x80|bit, 0x40|input, else ground
    uint32_t outputMode;            // 0 port, anything else the raw output plug-in
};

static_assert(sizeof(void*) == 4, "the port layer is built for 32-bit Windows");
static_assert(offsetof(IoTable, Inp32) == 0x00, "IoTable layout");
static_assert(offsetof(IoTable, Out32) == 0x04, "IoTable layout");
static_assert(offsetof(IoTable, RAW_Init) == 0x08, "IoTable layout");
static_assert(offsetof(IoTable, RAW_WaitValue32) == 0x28, "IoTable layout");
static_assert(offsetof(IoTable, inputBits) == 0x2C, "IoTable layout");
static_assert(offsetof(IoTable, pinTable) == 0x31, "IoTable layout");
static_assert(offsetof(IoTable, outputMode) == 0x4C, "IoTable layout");
static_assert(sizeof(IoTable) == 0x50, "IoTable layout");

extern IoTable g_IoTable;

// Further process-wide words of the layer (all 0 or null at load).
struct IoLayerState {
    volatile uint32_t waitFlag;       // last "plugin" value that was 0 or 1
    volatile uint32_t rawOutWord;     // last word sent in raw mode
    volatile uint32_t rawInWord;      // raw-mode status source
    uint8_t emulatedPorts[4];         // the emulation's four ports
    RemapFn remapOut;                 // briselRemapOut32
    RemapFn unremapOut;               // briselUnremapOut32
    RemapFn remapIn;                  // briselRemapIn32
    RawHostInfo* hostBlock;           // set by the process-wide port object
    HANDLE hostEvent;                 // the kernel's state event
    OSVERSIONINFOW version;           // filled by GetWindowsMajor
    HMODULE inpout32;
    HMODULE remap;
    HMODULE rawPlugin;
    RawInitFn boundRawInit;           // RAW_Init address found at the last binding
    HMODULE engineModule;             // folder for LoadLibraryNearModule (null: this code's module)
    RawErrorCallbackFn errorCallback; // offered to the plug-in at 0x14
    const volatile int32_t* uiLanguage;  // the user-interface language cell (-1 when unset)
};

extern IoLayerState g_IoLayer;

// ---- port access layer ----------------------------------------------------

// Chooses and opens the output path. keyPath is the host's settings key under
// HKEY_CURRENT_USER (null: the root itself), from which "plugin" is read.
// Returns INITIO_*; 0 leaves the reason (IOERR_*) in the thread's last error.
uint32_t InitIO(uint32_t reserved, const wchar_t* keyPath);

// Closes WinRing0, frees inpout32 and the remap library and returns the
// Inp32/Out32 entries to the emulation. Returns 0.
uint32_t ReleaseIO();

// Loads a library from the engine module's folder (flags 1, 3) and, with flag
// bit 2, then from the search path; flags 0 uses the search path only.
HMODULE LoadLibraryNearModule(const wchar_t* name, uint32_t flags);

// The module whose folder LoadLibraryNearModule searches (the engine DLL).
// Null restores the default: the module holding this code.
void SetEngineModule(HMODULE module);

uint32_t GetWindowsMajor();  // fills the version record on first use
uint32_t GetWindowsMinor();
uint32_t GetWindowsBuild();
bool IsWow64();
bool IsNative64();

// The kernel's state event, handed to the raw output plug-in as its wake event.
void SetHostEvent(HANDLE stateEvent);
HANDLE GetHostEvent();

// The user-interface language cell passed to RAW_Init (null: -1).
void SetRawLanguageCell(const volatile int32_t* cell);
// The error callback offered to the plug-in at offset 0x14 (null: a no-op).
void SetRawErrorCallback(RawErrorCallbackFn callback);

// ---- raw output plug-in host --------------------------------------------

#pragma pack(push, 4)
struct RawHostInfo {
    uint32_t reserved0[5];             // 0x00
    RawErrorCallbackFn errorCallback;  // 0x14
    const wchar_t* keyPath;            // 0x18 host settings key under HKCU
    uint32_t keyLength;                // 0x1C in characters
    HANDLE wakeEvent;                  // 0x20 the kernel's state event
    uint32_t reserved1[5];             // 0x24
    HWND* windowCell;                  // 0x38 set by the user-interface start-up
    void* messageRing;                 // 0x3C the Tmessager
    void* printHolder;                 // 0x40 the PrintCallbackHolder
    RawTraceSinkFn traceCallback;      // 0x44 TraceCallback (cdecl)
    HANDLE pipeRead;                   // 0x48
    HANDLE pipeWrite;                  // 0x4C
    uint32_t windowCellContent;        // 0x50
    uint32_t unloadFlag;               // 0x54 1: about to be unloaded

    // Enters the trace sinks (done at library load).
    void SetTraceSinks(void* ring, void* holder, RawTraceSinkFn callback) {
        messageRing = ring;
        printHolder = holder;
        traceCallback = callback;
    }
};

struct RawSetupBlock {
    uint32_t size;                // 8
    RawSetupCallbackFn callback;  // the main window's RawSetupCallback
};
#pragma pack(pop)

static_assert(offsetof(RawHostInfo, errorCallback) == 0x14, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, keyPath) == 0x18, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, keyLength) == 0x1C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, wakeEvent) == 0x20, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, windowCell) == 0x38, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, messageRing) == 0x3C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, printHolder) == 0x40, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, traceCallback) == 0x44, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, pipeRead) == 0x48, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, pipeWrite) == 0x4C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, windowCellContent) == 0x50, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, unloadFlag) == 0x54, "RawHostInfo layout");
static_assert(sizeof(RawHostInfo) == RAW_HOST_INFO_SIZE, "RawHostInfo is 88 bytes");
static_assert(offsetof(RawSetupBlock, callback) == 4, "RawSetupBlock layout");
static_assert(sizeof(RawSetupBlock) == RAW_SETUP_BLOCK_SIZE, "RawSetupBlock is 8 bytes");

// The engine's one host block.
extern RawHostInfo g_RawHostInfo;

// Puts the nine fallback functions into g_IoTable.
void ResetRawTable();
// RAW_Setup(parent, block, size, language); 0 when the entry is empty.
uint32_t CallRawSetup(HWND parent, RawSetupBlock* block, uint32_t size, uint32_t language);
// RAW_Stop(mode, 0, 0).
uint32_t CallRawStop(uint32_t mode);
// RAW_Start(0, 0, 0).
uint32_t CallRawStart();
// Hands the block to a loaded plug-in once more (the caller has set the unload
// flag), restores the fallbacks and frees the plug-in. Returns 0.
uint32_t UnloadRawPlugin();

// ---- port object ------------------------------------------------------------

class LptOutput {
public:
    LptOutput();
    explicit LptOutput(RawHostInfo* hostBlock);  // the process-wide object
    ~LptOutput();

    void Reset();
    bool Init();
    bool SetWidth(uint32_t width);
    uint32_t GetWidth() const { return width; }
    void SetBase(uint32_t newBase);
    uint32_t SetAddress(uint32_t newBase);
    uint32_t GetBase() const { return base; }
    bool LoadBase();
    uint32_t StoreBase(uint32_t value);  // 0 stored, 1 failed
    const wchar_t* GetKeyPath() const;
    uint32_t GetLastValue() const { return lastValue; }

    // Output.
    void Write(uint32_t value);
    uint32_t WaitReady();
    uint32_t WaitRaw();
    uint32_t Read();
    bool GetOutputBit(uint32_t i);

    // Input.
    uint32_t ReadStatus();
    uint32_t ReadInputs();
    bool GetInput(uint32_t i);
    bool GetPin(uint32_t pin);
    int32_t ReadRegister(uint32_t offset);
    short InPort(unsigned short port);
    void OutPort(unsigned short port, unsigned short value);

    // Less used operations, each over the ones above.
    bool SetBaseAndKey(uint32_t newBase, const wchar_t* newKeyPath);
    bool SetBaseAndWidth(uint32_t newBase, uint32_t newWidth);
    uint32_t SetRegisterOffset(uint32_t offset);
    void OrMask(uint32_t mask);
    void AndNotMask(uint32_t mask);
    void XorMask(uint32_t mask);
    void SetBit(uint32_t i);
    void ClearBit(uint32_t i);
    void ToggleBit(uint32_t i);
    void WriteWord(uint32_t offset, uint32_t value);
    void WriteDataWord(uint32_t value) { WriteWord(0, value); }
    int32_t ReadData() { return ReadRegister(0); }
    short ReadRegisterAt(uint32_t offset);
    void WriteRegisterAt(uint32_t offset, unsigned short value);
    short ReadControl() { return ReadRegisterAt(2); }
    void WriteControl(unsigned short v) { WriteRegisterAt(2, v); }
    short ReadEppAddress() { return ReadRegisterAt(3); }
    void WriteEppAddress(unsigned short v) { WriteRegisterAt(3, v); }
    short ReadEppData() { return ReadRegisterAt(4); }
    void WriteEppData(unsigned short v) { WriteRegisterAt(4, v); }
    short ReadExtendedControl() { return ReadRegisterAt(0x402); }
    void WriteExtendedControl(unsigned short v) { WriteRegisterAt(0x402, v); }
    uint32_t ReadStatusBusyFlipped();
    void SetDataInput(bool input);  // control bit 5
    void SetEcpStandardMode();      // 0x14
    void SetEcpPs2Mode();           // 0x34
    void SetEcpEppMode(int sleepMs);
    bool PresenceTest(unsigned short port);
    short ReadBaseData();
    void WriteBaseData(unsigned short value);

private:
    uint32_t base;            // I/O base of the LPT port; 0 = no port
    uint32_t registerOffset;  // added to base for the data register; always 0
    uint32_t width;           // outputs 1..12; 0 after a reset
    const wchar_t* keyPath;   // under HKLM; null = "Software\Qeltor\LPT_port"
    uint32_t lastValue;       // last word written or read back in port mode
};

static_assert(sizeof(LptOutput) == 20, "LptOutput holds five words");
