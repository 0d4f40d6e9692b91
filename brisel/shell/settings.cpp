// The settings store: the load at the main object's creation and the save
// of one setting, or of all, by id.
#include "settings.h"

#include "kbsources.h"
#include "kbwavein.h"
#include "localized.h"
#include "mainobject.h"
#include "portaccess.h"
#include "registrykey.h"
#include "trace.h"

const wchar_t kIdAlphabet[] = L"0123456789abcdefghigklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(sizeof(kIdAlphabet) / sizeof(kIdAlphabet[0]) == 63, "62 characters");

namespace {

const uint32_t kAlphabetSize = 62;

const wchar_t* const kKeyPaths[HOST_CODE_COUNT] = {
    L"SOFTWARE\\kelbor\\brisel\\App",  L"SOFTWARE\\kelbor\\brisel\\Winamp",
    L"SOFTWARE\\kelbor\\brisel\\AIMP", L"SOFTWARE\\kelbor\\brisel\\WMP",
    L"SOFTWARE\\kelbor\\brisel\\AIMP",
};

const wchar_t* const kSourceLineDefaults[HOST_CODE_COUNT] = {
    L"",
    L"Plugin -> Winamp",
    L"Plugin -> AIMP",
    L"Plugin -> Windows Media Player",
    L"Plugin -> AIMP",
};

// The main object whose member this list is; null when it is not the
// current main object's.
kbBrisel* OwnerOf(kbSignalSources* sources) {
    kbBrisel* main = g_Brisel;
    return main && &main->sources == sources ? main : nullptr;
}

// How a setting is stored and bounded at load.
enum class SettingKind : uint8_t {
    kFlag,     // REG_BINARY byte, written as 0 or 1, read as stored
    kNumber,   // REG_DWORD; above the limit it loads as the default
    kCapped,   // REG_DWORD; above the limit it loads as the limit
    kLanguage  // REG_DWORD; only an index below LANG_INDEX_COUNT is taken
};

const uint32_t kNoLimit = 0xFFFFFFFF;
// The default of Field: the Play page in the program, Music in a player.
const uint32_t kDefaultByHost = 0xFFFFFFFF;

// One stored setting: its save id, its registry value, how it is stored,
// the main object's member, its default and its largest loaded value.
struct SettingRow {
    uint32_t saveId;
    const wchar_t* name;
    SettingKind kind;
    uint32_t kbBrisel::*member;
    uint32_t defaultValue;
    uint32_t limit;
};

const SettingRow kSettings[] = {
    {SAVE_PLUGIN, kOutputModeValue, SettingKind::kNumber, &kbBrisel::plugin, 0, kNoLimit},
    {SAVE_AUTO, L"Auto", SettingKind::kFlag, &kbBrisel::autoGain, 1, kNoLimit},
    {SAVE_JOIN, L"Join", SettingKind::kFlag, &kbBrisel::join, 1, kNoLimit},
    {SAVE_MONO, L"Mono", SettingKind::kFlag, &kbBrisel::mono, 1, kNoLimit},
    {SAVE_ARROWS_LIKE_1234, L"ArrowsLike1234", SettingKind::kFlag, &kbBrisel::arrowsLike1234, 0,
     kNoLimit},
    {SAVE_ARROWS_PUSH_OFF, L"ArrowsPushOff", SettingKind::kFlag, &kbBrisel::arrowsPushOff, 0,
     kNoLimit},
    {SAVE_PREVIEW, L"Preview", SettingKind::kFlag, &kbBrisel::preview, 1, kNoLimit},
    {SAVE_COLOR_IDX, L"ColorIdx", SettingKind::kNumber, &kbBrisel::colorIdx, 0, kMaxColorIdx},
    {SAVE_FORM, L"Form", SettingKind::kNumber, &kbBrisel::form, 1, kMaxForm},
    // 0 loads as the default too; the count in use starts as the saved one.
    {SAVE_LEDS, L"Leds", SettingKind::kCapped, &kbBrisel::savedLedCount, kDefaultLeds, kMaxLeds},
    {SAVE_FIELD, L"Field", SettingKind::kNumber, &kbBrisel::field, kDefaultByHost, kMaxField},
    // The visual mode starts as the stored one.
    {SAVE_VIS, L"Vis", SettingKind::kNumber, &kbBrisel::vis, 1, kMaxVis},
    {SAVE_FILTER, L"Filter", SettingKind::kNumber, &kbBrisel::filter, 1, kNoLimit},
    {SAVE_LANG, L"Lang", SettingKind::kLanguage, &kbBrisel::langIndex, LANG_INDEX_UNSET, kNoLimit},
    {SAVE_EASY_FILTER_POS, L"EasyFilterPos", SettingKind::kCapped, &kbBrisel::easyFilterPos, 100,
     kMaxEasyFilterPos},
};

// The values beside the settings: the install id and the run counter (the
// current line's title is kbsources.h's kSourceLineValue).
const wchar_t kInstallIdName[] = L"UTM";
const wchar_t kRunCounterName[] = L"UTC";

const SettingRow* RowOf(uint32_t saveId) {
    for (const SettingRow& row : kSettings)
        if (row.saveId == saveId)
            return &row;
    return nullptr;
}

uint32_t DefaultOf(const SettingRow& row, uint32_t host) {
    if (row.defaultValue != kDefaultByHost)
        return row.defaultValue;
    return host == HOST_PROGRAM ? TAB_PLAY : TAB_MUSIC;
}

// Reads one setting into the main object's member.
void LoadSetting(RegistryKey& key, kbBrisel& main, const SettingRow& row) {
    const uint32_t fallback = DefaultOf(row, main.hostCode);
    uint32_t& member = main.*row.member;
    switch (row.kind) {
    case SettingKind::kFlag:
        member = key.GetByte(row.name, static_cast<uint8_t>(fallback));
        break;
    case SettingKind::kNumber: {
        const uint32_t value = key.GetDword(row.name, fallback);
        member = value > row.limit ? fallback : value;
        break;
    }
    case SettingKind::kCapped: {
        const uint32_t value = key.GetDword(row.name, fallback);
        member = value > row.limit ? row.limit : value;
        break;
    }
    case SettingKind::kLanguage: {
        const uint32_t lang = key.GetDword(row.name, fallback);
        if (lang < LANG_INDEX_COUNT) {
            g_UiLangId = g_LanguageTable[lang];
            member = lang;
        }
        break;
    }
    }
}

// A REG_SZ value bounded by its byte count and terminated here; false (and
// out the default) when missing or of another type.
bool ReadText(RegistryKey& key, const wchar_t* name, const wchar_t* defaultText, LetStringW& out) {
    if (key.GetString(name, defaultText, out) && key.LastType() == REG_SZ)
        return true;
    out = defaultText;
    return false;
}

// Writes text as REG_SZ of twice its length in bytes, without a terminator
// (the stored form that earlier versions wrote and read).
bool WriteText(RegistryKey& key, const wchar_t* name, const wchar_t* text, uint32_t chars) {
    return key.SetValue(name, text, 2 * chars, REG_SZ);
}

// SAVE_MONO's second half: the line at the current index becomes the
// current item and its title goes to SrcLine. False when there is no line
// or its title is empty (nothing is written).
bool WriteSourceLine(RegistryKey& key, kbSignalSources& sources) {
    kbSignalLine* line = sources.GetItem(sources.currentIndex);
    if (!line || line->title.Length() == 0)
        return false;
    sources.currentLine = line;
    WriteText(key, kSourceLineValue, line->title.CStr(), line->title.Length());
    return true;
}

// Writes the value of one id; false only when SAVE_MONO could not store the
// line.
bool WriteSetting(RegistryKey& key, kbBrisel& main, uint32_t id) {
    const SettingRow* row = RowOf(id);
    if (!row)
        return true;
    const uint32_t value = main.*row->member;
    if (row->kind == SettingKind::kFlag)
        key.SetByte(row->name, value ? 1 : 0);
    else
        key.SetDword(row->name, value);
    return id == SAVE_MONO ? WriteSourceLine(key, main.sources) : true;
}

}  // namespace

void MakeTimeId(const SYSTEMTIME& time, wchar_t out[kIdChars + 1]) {
    const uint32_t parts[kIdChars] = {time.wYear < 2000 ? 2000u : time.wYear,
                                      time.wMonth,
                                      time.wDay,
                                      time.wHour,
                                      time.wMinute,
                                      time.wSecond};
    for (uint32_t i = 0; i < kIdChars; ++i)
        out[i] = kIdAlphabet[parts[i] % kAlphabetSize];
    out[kIdChars] = L'\0';
}

const wchar_t* SettingsKeyPath(uint32_t hostCode) {
    return hostCode < HOST_CODE_COUNT ? kKeyPaths[hostCode] : nullptr;
}

const wchar_t* DefaultSourceLine(uint32_t hostCode) {
    return hostCode < HOST_CODE_COUNT ? kSourceLineDefaults[hostCode] : L"";
}

void kbSignalSources::LoadSettings() {
    kbBrisel* main = OwnerOf(this);
    if (!main)
        return;
    const uint32_t host = main->hostCode;
    main->keyPath = SettingsKeyPath(host);
    Trace(TRACE_LOG_ERROR, L"RegPath:: \"%s\"", main->keyPath ? main->keyPath : L"");

    RegistryKey key;
    key.Setup(HKEY_CURRENT_USER, main->keyPath, SETTINGS_KEY_CLASS, kSettingsLoadAccess);
    const bool open = main->keyPath && key.Create();

    for (const SettingRow& row : kSettings)
        LoadSetting(key, *main, row);
    if (main->savedLedCount == 0)
        main->savedLedCount = kDefaultLeds;
    main->ledCount = main->savedLedCount;
    main->visMode = main->vis;

    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t id[kIdChars + 1];
    MakeTimeId(now, id);
    main->runId = id;
    if (!ReadText(key, kInstallIdName, L"", main->installId)) {
        if (open)
            WriteText(key, kInstallIdName, id, kIdChars);
        main->installId = id;
    }
    const uint32_t runs = key.GetDword(kRunCounterName, 0) + 1;
    if (open)
        key.SetDword(kRunCounterName, runs);
    main->runCounter = runs;

    main->debugMode = 1;

    BuildLines(host);
    LetStringW srcLine;
    ReadText(key, kSourceLineValue, DefaultSourceLine(host), srcLine);
    ChooseStartLine(srcLine.CStr(), host);
    LoadBass();
}

int kbSignalSources::SaveSetting(uint32_t id, uint32_t) {
    if (id < kSaveAtShutdownBelow)
        return 0;
    kbBrisel* main = OwnerOf(this);
    if (!main || !main->keyPath)
        return 0;
    RegistryKey key;
    key.Setup(HKEY_CURRENT_USER, main->keyPath, SETTINGS_KEY_CLASS, kSettingsSaveAccess);
    if (!key.Create())
        return 0;
    if (id != SAVE_ALL) {
        WriteSetting(key, *main, id);
        return 0;
    }
    // A missing current line only leaves SrcLine out; Join and Auto follow.
    for (uint32_t each = kSaveAllFirstId; each >= 1; --each)
        WriteSetting(key, *main, each);
    return 0;
}
