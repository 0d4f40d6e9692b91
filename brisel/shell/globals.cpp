// The engine library's process-wide objects, in the one order they are
// built at load; the runtime destroys them in the reverse order at unload.
// Objects that live in a lower library (the script path, the message ring,
// the port object) are built on first use there and are first used here, at
// their place; EngineLock is constant-initialised and stands before any of
// them. After each object a mark counts it and reports its destruction.
#include "globals.h"

#include "ledpreview.h"
#include "letlock.h"
#include "lptkernel.h"
#include "portexports.h"
#include "tmessager.h"
#include "tracelog.h"

namespace {

volatile uint32_t g_objectsBuilt = 0;
LibraryObjectWatch volatile g_watch = nullptr;

// Counts the object before it; its destruction runs just before that
// object's own and tells the watcher.
class ObjectMark {
public:
    explicit ObjectMark(uint32_t object) : object(object) { g_objectsBuilt = object; }
    ~ObjectMark() {
        LibraryObjectWatch watch = g_watch;
        if (watch)
            watch(object);
        g_objectsBuilt = object - 1;
    }

private:
    uint32_t object;
};

// Enters the trace sinks into the raw plug-in block; nothing to destroy.
bool EnterRawTraceSinks(PrintCallbackHolder* holder) {
    g_RawHostInfo.SetTraceSinks(&MessageRing(), holder,
                                reinterpret_cast<RawTraceSinkFn>(TraceCallback));
    return true;
}

}  // namespace

LogFileHolder::~LogFileHolder() { CloseLogFile(); }

// 1. The log file holder.
LogFileHolder g_LogFileHolder;
static ObjectMark s_mark1(1);
// 2. The path of the last script started.
[[maybe_unused]] static LetStringW& s_lastScriptPath = LastScriptPath();
static ObjectMark s_mark2(2);
// 3. EngineLock: constant-initialised (nothing initialised until
//    LOCK_LEVEL_LIBRARY or LOCK_LEVEL_OBJECT does it); freed at
//    LOCK_LEVEL_OWNER by its own destructor.
[[maybe_unused]] static CriticalLock& s_engineLock = EngineLock;
static ObjectMark s_mark3(3);
// 4. The message ring.
[[maybe_unused]] static Tmessager& s_messageRing = MessageRing();
static ObjectMark s_mark4(4);
// 5. The print callback holder (registers TraceCallback).
PrintCallbackHolder g_PrintCallbackHolder;
static ObjectMark s_mark5(5);
// 6. The raw plug-in block's trace sinks.
[[maybe_unused]] static const bool s_rawSinks = EnterRawTraceSinks(&g_PrintCallbackHolder);
static ObjectMark s_mark6(6);
// 7. The process-wide port object, bound to the raw plug-in block.
[[maybe_unused]] static LptOutput& s_processPort = ProcessPort();
static ObjectMark s_mark7(7);
// Plain data, zero before any object is built.
BriselVersion g_Version;
wchar_t g_Title[kTitleChars];
// 8 to 10. The main window's dropped path and status lines.
LetStringW g_DroppedPath;
static ObjectMark s_mark8(8);
LetStringW g_KernelLine;
static ObjectMark s_mark9(9);
LetStringW g_CompilerLine;
static ObjectMark s_mark10(10);
// 11. The COM module.
BriselComModule g_ComModule;
static ObjectMark s_mark11(11);
// 12. The Windows Media Player host's instances.
LetBuf g_WmpInstances;
static ObjectMark s_mark12(12);
// 13. Its picture surface: empty first, then the 257 x 257 picture (a
//     failure leaves it empty).
MemoryBitmap g_WmpSurface;
[[maybe_unused]] static const bool s_wmpSurfaceMade =
    g_WmpSurface.CreateDib(kWmpSurfaceSide, kWmpSurfaceSide) != 0;
static ObjectMark s_mark13(13);

uint32_t LibraryObjectsBuilt() { return g_objectsBuilt; }

void WatchLibraryObjects(LibraryObjectWatch watch) { g_watch = watch; }
