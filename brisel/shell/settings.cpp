// The settings store: the load at the main object's creation and the save
// of one setting, or of all, by id.
#include "settings.h"

#include "kbsources.h"
#include "kbwavein.h"
#include "localized.h"
#include "mainobject.h"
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

uint32_t AtMost(uint32_t value, uint32_t limit, uint32_t replacement) {
    return value > limit ? replacement : value;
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

bool WriteByte(RegistryKey& key, const wchar_t* name, uint32_t value) {
    return key.SetByte(name, value ? 1 : 0);
}

// Id 3's second half: the line at the current index becomes the current
// item and its title goes to SrcLine. False when there is no line or its
// title is empty (nothing is written).
bool WriteSourceLine(RegistryKey& key, kbSignalSources& sources) {
    kbSignalLine* line = sources.GetItem(sources.currentIndex);
    if (!line || line->title.Length() == 0)
        return false;
    sources.currentLine = line;
    WriteText(key, L"SrcLine", line->title.CStr(), line->title.Length());
    return true;
}

// Writes the value of one id; false only when id 3 could not store the line.
bool WriteSetting(RegistryKey& key, kbBrisel& main, uint32_t id) {
    switch (id) {
    case SAVE_PLUGIN:
        key.SetDword(L"plugin", main.plugin);
        break;
    case SAVE_AUTO:
        WriteByte(key, L"Auto", main.autoGain);
        break;
    case SAVE_JOIN:
        WriteByte(key, L"Join", main.join);
        break;
    case SAVE_MONO:
        WriteByte(key, L"Mono", main.mono);
        return WriteSourceLine(key, main.sources);
    case SAVE_ARROWS_LIKE_1234:
        WriteByte(key, L"ArrowsLike1234", main.arrowsLike1234);
        break;
    case SAVE_ARROWS_PUSH_OFF:
        WriteByte(key, L"ArrowsPushOff", main.arrowsPushOff);
        break;
    case SAVE_PREVIEW:
        WriteByte(key, L"Preview", main.preview);
        break;
    case SAVE_COLOR_IDX:
        key.SetDword(L"ColorIdx", main.colorIdx);
        break;
    case SAVE_FORM:
        key.SetDword(L"Form", main.form);
        break;
    case SAVE_LEDS:
        key.SetDword(L"Leds", main.savedLedCount);
        break;
    case SAVE_FIELD:
        key.SetDword(L"Field", main.field);
        break;
    case SAVE_VIS:
        key.SetDword(L"Vis", main.vis);
        break;
    case SAVE_FILTER:
        key.SetDword(L"Filter", main.filter);
        break;
    case SAVE_LANG:
        key.SetDword(L"Lang", main.langIndex);
        break;
    case SAVE_EASY_FILTER_POS:
        key.SetDword(L"EasyFilterPos", main.easyFilterPos);
        break;
    default:
        break;
    }
    return true;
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

    main->plugin = key.GetDword(L"plugin", 0);
    main->autoGain = key.GetByte(L"Auto", 1);
    main->join = key.GetByte(L"Join", 1);
    main->mono = key.GetByte(L"Mono", 1);
    main->arrowsLike1234 = key.GetByte(L"ArrowsLike1234", 0);
    main->arrowsPushOff = key.GetByte(L"ArrowsPushOff", 0);
    main->preview = key.GetByte(L"Preview", 1);
    main->colorIdx = AtMost(key.GetDword(L"ColorIdx", 0), kMaxColorIdx, 0);
    main->form = AtMost(key.GetDword(L"Form", 1), kMaxForm, 1);
    uint32_t leds = AtMost(key.GetDword(L"Leds", kDefaultLeds), kMaxLeds, kMaxLeds);
    if (leds == 0)
        leds = kDefaultLeds;
    main->ledCount = leds;
    main->savedLedCount = leds;
    const uint32_t fieldDefault = host == HOST_PROGRAM ? TAB_PLAY : TAB_MUSIC;
    main->field = AtMost(key.GetDword(L"Field", fieldDefault), kMaxField, fieldDefault);
    main->vis = AtMost(key.GetDword(L"Vis", 1), kMaxVis, 1);
    main->visMode = main->vis;
    main->filter = key.GetDword(L"Filter", 1);
    const uint32_t lang = key.GetDword(L"Lang", LANG_INDEX_UNSET);
    if (lang < LANG_INDEX_COUNT) {
        g_UiLangId = g_LanguageTable[lang];
        main->langIndex = lang;
    }

    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t id[kIdChars + 1];
    MakeTimeId(now, id);
    main->runId = id;
    if (!ReadText(key, L"UTM", L"", main->installId)) {
        if (open)
            WriteText(key, L"UTM", id, kIdChars);
        main->installId = id;
    }
    const uint32_t runs = key.GetDword(L"UTC", 0) + 1;
    if (open)
        key.SetDword(L"UTC", runs);
    main->runCounter = runs;

    main->debugMode = 1;
    main->easyFilterPos =
        AtMost(key.GetDword(L"EasyFilterPos", 100), kMaxEasyFilterPos, kMaxEasyFilterPos);

    BuildLines(host);
    LetStringW srcLine;
    ReadText(key, L"SrcLine", DefaultSourceLine(host), srcLine);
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
