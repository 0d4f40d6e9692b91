// The settings store in the Wine registry: the first load, the limits and
// defaults of every value, values of the wrong type, the install id, the
// run counter, the keys of the hosts, and which save ids reach the registry
// when.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "settings.h"
#include "shell_fixture.h"
#include "testregistry.h"

namespace {

struct Stored {
    bool present = false;
    DWORD type = 0;
    DWORD bytes = 0;
    BYTE data[512] = {};
    DWORD Dword() const { return *reinterpret_cast<const DWORD*>(data); }
    // The text up to its count or its first terminator.
    std::wstring Text() const {
        const std::wstring all(reinterpret_cast<const wchar_t*>(data), bytes / 2);
        return all.substr(0, all.find(L'\0'));
    }
    // A text written without a terminator: the system adds one itself when
    // the text in memory is followed by one, as the writer's buffers are.
    bool TextBytes(uint32_t chars) const { return bytes == 2 * chars || bytes == 2 * (chars + 1); }
};

Stored Read(const wchar_t* path, const wchar_t* name) {
    Stored s;
    s.bytes = sizeof(s.data);
    s.present = GetRegValue(HKEY_CURRENT_USER, path, name, &s.type, s.data, &s.bytes);
    return s;
}

Stored ReadApp(const wchar_t* name) { return Read(kAppKey, name); }

void SetApp(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    ASSERT_TRUE(SetRegValue(HKEY_CURRENT_USER, kAppKey, name, type, data, bytes)) << name;
}

class Settings : public MainObjectTest {};

// The language stayed Auto: still -1, or the user's language that the first
// lookup (the signal lines' names) put in its place.
void ExpectAuto() {
    EXPECT_TRUE(g_UiLangId == kLangAuto ||
                g_UiLangId == static_cast<int32_t>(GetUserDefaultLangID()))
        << g_UiLangId;
}

TEST_F(Settings, FirstLoadCreatesTheKeyWithDefaultsAndStoresTheIds) {
    Load(HOST_PROGRAM);
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &key));
    wchar_t keyClass[32] = {};
    DWORD classChars = 32;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryInfoKeyW(key, keyClass, &classChars, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(key);
    EXPECT_STREQ(L"brisel", keyClass);
    EXPECT_STREQ(kAppKey, main->keyPath);

    const Stored utm = ReadApp(L"UTM");
    ASSERT_TRUE(utm.present);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), utm.type);
    EXPECT_TRUE(utm.TextBytes(6)) << utm.bytes;
    EXPECT_EQ(utm.Text(), std::wstring(main->installId.CStr()));
    EXPECT_EQ(6u, main->runId.Length());
    const Stored utc = ReadApp(L"UTC");
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), utc.type);
    EXPECT_EQ(1u, utc.Dword());
    EXPECT_EQ(1u, main->runCounter);

    // Only the ids (and the selected line) are written by the load.
    for (const wchar_t* name : {L"plugin", L"Auto", L"Leds", L"Lang"})
        EXPECT_FALSE(ReadApp(name).present) << name;

    ExpectAuto();
    EXPECT_EQ(0u, main->langIndex);
    const struct {
        const char* name;
        uint32_t value, expected;
    } members[] = {
        {"plugin", main->plugin, 0},
        {"autoGain", main->autoGain, 1},
        {"join", main->join, 1},
        {"mono", main->mono, 1},
        {"arrowsLike1234", main->arrowsLike1234, 0},
        {"arrowsPushOff", main->arrowsPushOff, 0},
        {"preview", main->preview, 1},
        {"colorIdx", main->colorIdx, 0},
        {"form", main->form, 1},
        {"ledCount", main->ledCount, 12},
        {"savedLedCount", main->savedLedCount, 12},
        {"field", main->field, 0},
        {"vis", main->vis, 1},
        {"visMode", main->visMode, 1},
        {"filter", main->filter, 1},
        {"easyFilterPos", main->easyFilterPos, 100},
        {"debugMode", main->debugMode, 1},
    };
    for (const auto& m : members)
        EXPECT_EQ(m.expected, m.value) << m.name;
    EXPECT_GT(main->sources.count, 0u) << "the load builds the signal lines";
}

TEST_F(Settings, EveryHostHasItsKeyAndItsTabDefault) {
    const struct {
        uint32_t host;
        const wchar_t* path;
        uint32_t field;
    } hosts[] = {
        {HOST_PROGRAM, L"SOFTWARE\\kelbor\\brisel\\App", 0},
        {HOST_WINAMP, L"SOFTWARE\\kelbor\\brisel\\Winamp", 1},
        {HOST_AIMP, L"SOFTWARE\\kelbor\\brisel\\AIMP", 1},
        {HOST_WMP, L"SOFTWARE\\kelbor\\brisel\\WMP", 1},
        {HOST_AIMP_SECOND, L"SOFTWARE\\kelbor\\brisel\\AIMP", 1},
    };
    for (const auto& h : hosts) {
        ClearSettingsKeys();
        Load(h.host);
        EXPECT_STREQ(h.path, main->keyPath) << h.host;
        EXPECT_EQ(h.field, main->field) << h.host;
        EXPECT_TRUE(Read(h.path, L"UTM").present) << h.host;
        // A stored tab beyond the last becomes the host's default too.
        Destroy();
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, h.path, L"Field", 5));
        Load(h.host);
        EXPECT_EQ(h.field, main->field) << h.host << " with Field 5";
    }
    EXPECT_EQ(nullptr, SettingsKeyPath(HOST_CODE_COUNT));
}

// A host code without a key: every value its default, nothing stored.
TEST_F(Settings, AnUnknownHostGetsDefaultsAndStoresNothing) {
    Load(HOST_CODE_COUNT);
    EXPECT_EQ(nullptr, main->keyPath);
    EXPECT_EQ(12u, main->ledCount);
    EXPECT_EQ(1u, main->runCounter);
    EXPECT_EQ(6u, main->installId.Length());
    EXPECT_EQ(0, main->sources.SaveSetting(SAVE_ALL, 0));
    for (const wchar_t* host : {L"App", L"Winamp", L"AIMP", L"WMP"}) {
        std::wstring path = L"SOFTWARE\\kelbor\\brisel\\";
        path += host;
        EXPECT_FALSE(Read(path.c_str(), L"UTM").present);
    }
}

TEST_F(Settings, TheAimpCodesShareOneKey) {
    Load(HOST_AIMP);
    main->langIndex = 3;
    main->sources.SaveSetting(SAVE_LANG, 0);
    const uint32_t firstRun = main->runCounter;
    Load(HOST_AIMP_SECOND);
    EXPECT_EQ(3u, main->langIndex);
    EXPECT_EQ(firstRun + 1, main->runCounter);
}

// Each value at its limit and one past it, as stored DWORDs.
TEST_F(Settings, LimitsApplyAtLoad) {
    const struct {
        const wchar_t* name;
        DWORD stored;
        uint32_t kbBrisel::*member;
        uint32_t expected;
    } cases[] = {
        {L"ColorIdx", 6, &kbBrisel::colorIdx, 6},
        {L"ColorIdx", 7, &kbBrisel::colorIdx, 0},
        {L"Form", 0, &kbBrisel::form, 0},
        {L"Form", 3, &kbBrisel::form, 3},
        {L"Form", 4, &kbBrisel::form, 1},
        {L"Leds", 0, &kbBrisel::savedLedCount, 12},
        {L"Leds", 1, &kbBrisel::savedLedCount, 1},
        {L"Leds", 32, &kbBrisel::savedLedCount, 32},
        {L"Leds", 33, &kbBrisel::savedLedCount, 32},
        {L"Leds", 40, &kbBrisel::savedLedCount, 32},
        {L"Field", 4, &kbBrisel::field, 4},
        {L"Field", 5, &kbBrisel::field, 0},
        {L"Vis", 3, &kbBrisel::vis, 3},
        {L"Vis", 4, &kbBrisel::vis, 1},
        {L"Vis", 9, &kbBrisel::vis, 1},
        {L"EasyFilterPos", 1000, &kbBrisel::easyFilterPos, 1000},
        {L"EasyFilterPos", 1001, &kbBrisel::easyFilterPos, 1000},
        {L"EasyFilterPos", 5000, &kbBrisel::easyFilterPos, 1000},
        {L"Filter", 7, &kbBrisel::filter, 7},
        {L"plugin", 1, &kbBrisel::plugin, 1},
        {L"ColorIdx", 0xFFFFFFFF, &kbBrisel::colorIdx, 0},
    };
    for (const auto& c : cases) {
        ClearSettingsKeys();
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kAppKey, c.name, c.stored));
        Load(HOST_PROGRAM);
        EXPECT_EQ(c.expected, main->*c.member)
            << std::string(c.name, c.name + wcslen(c.name)) << " " << c.stored;
    }
    // Both homes of the LED count, and the visual mode, take the value read.
    ClearSettingsKeys();
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kAppKey, L"Leds", 40));
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kAppKey, L"Vis", 2));
    Load(HOST_PROGRAM);
    EXPECT_EQ(32u, main->ledCount);
    EXPECT_EQ(2u, main->visMode);
}

TEST_F(Settings, AValueOfTheWrongTypeReadsAsItsDefault) {
    const DWORD zero = 0;
    const BYTE zeroBytes[4] = {0, 0, 0, 0};
    const BYTE one = 0;
    const struct {
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD bytes;
        uint32_t kbBrisel::*member;
        uint32_t expected;
    } cases[] = {
        {L"Auto", REG_DWORD, &zero, 4, &kbBrisel::autoGain, 1},
        {L"Mono", REG_BINARY, zeroBytes, 2, &kbBrisel::mono, 1},
        {L"Preview", REG_BINARY, zeroBytes, 0, &kbBrisel::preview, 1},
        {L"Preview", REG_BINARY, &one, 1, &kbBrisel::preview, 0},  // the right form is read
        {L"ColorIdx", REG_BINARY, zeroBytes, 4, &kbBrisel::colorIdx, 0},
        {L"Leds", REG_SZ, L"5", 4, &kbBrisel::savedLedCount, 12},
        {L"Leds", REG_BINARY, zeroBytes, 1, &kbBrisel::savedLedCount, 12},
        {L"Filter", REG_SZ, L"", 2, &kbBrisel::filter, 1},
        {L"Lang", REG_SZ, L"3", 4, &kbBrisel::langIndex, 0},
    };
    for (const auto& c : cases) {
        ClearSettingsKeys();
        SetApp(c.name, c.type, c.data, c.bytes);
        Load(HOST_PROGRAM);
        EXPECT_EQ(c.expected, main->*c.member) << std::string(c.name, c.name + wcslen(c.name))
                                               << " type " << c.type << " bytes " << c.bytes;
    }
}

TEST_F(Settings, OnlyLanguageIndexesZeroToThreeAreTaken) {
    const struct {
        DWORD stored;
        int32_t before;
        int32_t language;
        uint32_t index;
    } cases[] = {
        {0, kLangRussian, kLangAuto, 0}, {1, kLangAuto, kLangEnglish, 1},
        {2, kLangAuto, kLangItalian, 2}, {3, kLangAuto, kLangRussian, 3},
        {4, kLangAuto, kLangAuto, 0},    {4, kLangItalian, kLangItalian, 0},
        {2000, kLangAuto, kLangAuto, 0},
    };
    for (const auto& c : cases) {
        ClearSettingsKeys();
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kAppKey, L"Lang", c.stored));
        g_UiLangId = c.before;
        Load(HOST_PROGRAM);
        if (c.language == kLangAuto)
            ExpectAuto();
        else
            EXPECT_EQ(c.language, g_UiLangId) << c.stored;
        EXPECT_EQ(c.index, main->langIndex) << c.stored;
    }
}

TEST_F(Settings, TheInstallIdIsWrittenOnceAndReadByItsByteCount) {
    // A stored id stays as it is.
    SetApp(L"UTM", REG_SZ, L"Qq09Zz", 12);
    Load(HOST_PROGRAM);
    EXPECT_STREQ(L"Qq09Zz", main->installId.CStr());
    EXPECT_EQ(L"Qq09Zz", ReadApp(L"UTM").Text());

    // Stored without a terminator and with an odd byte count: the whole
    // characters up to the count, terminated by the reader.
    const wchar_t odd[] = L"abcd";
    SetApp(L"UTM", REG_SZ, odd, 7);
    Load(HOST_PROGRAM);
    EXPECT_STREQ(L"abc", main->installId.CStr());
    EXPECT_EQ(7u, ReadApp(L"UTM").bytes) << "not rewritten";

    // A stored terminator inside the count ends the text there.
    SetApp(L"UTM", REG_SZ, L"ab\0cd", 10);
    Load(HOST_PROGRAM);
    EXPECT_STREQ(L"ab", main->installId.CStr());

    // A value of another type counts as missing: a new id is stored.
    const DWORD number = 5;
    SetApp(L"UTM", REG_DWORD, &number, 4);
    Load(HOST_PROGRAM);
    const Stored utm = ReadApp(L"UTM");
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), utm.type);
    EXPECT_TRUE(utm.TextBytes(6)) << utm.bytes;
    EXPECT_EQ(utm.Text(), std::wstring(main->installId.CStr()));
}

TEST_F(Settings, EveryLoadCountsOneRun) {
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kAppKey, L"UTC", 41));
    Load(HOST_PROGRAM);
    EXPECT_EQ(42u, main->runCounter);
    EXPECT_EQ(42u, ReadApp(L"UTC").Dword());
    Load(HOST_PROGRAM);
    EXPECT_EQ(43u, main->runCounter);
    EXPECT_EQ(43u, ReadApp(L"UTC").Dword());
}

// The settings a save writes, by value name.
struct Written {
    const wchar_t* name;
    DWORD type;
    DWORD value;
};

const Written kAllWritten[] = {
    {L"plugin", REG_DWORD, 1},
    {L"Lang", REG_DWORD, 2},
    {L"EasyFilterPos", REG_DWORD, 640},
    {L"ArrowsPushOff", REG_BINARY, 1},
    {L"ArrowsLike1234", REG_BINARY, 1},
    {L"Filter", REG_DWORD, 0},
    {L"Vis", REG_DWORD, 3},
    {L"Field", REG_DWORD, 4},
    {L"Leds", REG_DWORD, 20},
    {L"Form", REG_DWORD, 2},
    {L"ColorIdx", REG_DWORD, 6},
    {L"Preview", REG_BINARY, 0},
    {L"Mono", REG_BINARY, 0},
    {L"Join", REG_BINARY, 0},
    {L"Auto", REG_BINARY, 1},
};

void ChangeEverySetting(kbBrisel* main) {
    main->plugin = 1;
    main->langIndex = 2;
    main->easyFilterPos = 640;
    main->arrowsPushOff = 9;  // any non-zero is written as 1
    main->arrowsLike1234 = 1;
    main->filter = 0;
    main->vis = 3;
    main->field = 4;
    main->savedLedCount = 20;
    main->ledCount = 5;  // a script's count for this run is never saved
    main->form = 2;
    main->colorIdx = 6;
    main->preview = 0;
    main->mono = 0;
    main->join = 0;
    main->autoGain = 2;
}

void ExpectWritten(const Written& w) {
    const Stored s = ReadApp(w.name);
    ASSERT_TRUE(s.present) << std::string(w.name, w.name + wcslen(w.name));
    EXPECT_EQ(w.type, s.type) << std::string(w.name, w.name + wcslen(w.name));
    EXPECT_EQ(w.type == REG_BINARY ? 1u : 4u, s.bytes)
        << std::string(w.name, w.name + wcslen(w.name));
    EXPECT_EQ(w.value, w.type == REG_BINARY ? s.data[0] : s.Dword())
        << std::string(w.name, w.name + wcslen(w.name));
}

TEST_F(Settings, IdsBelowFiftyAreWrittenOnlyBySaveAll) {
    Load(HOST_PROGRAM);
    ChangeEverySetting(main);
    for (uint32_t id = 0; id < kSaveAtShutdownBelow; ++id)
        EXPECT_EQ(0, main->sources.SaveSetting(id, 0));
    for (const Written& w : kAllWritten)
        EXPECT_FALSE(ReadApp(w.name).present) << std::string(w.name, w.name + wcslen(w.name));

    EXPECT_EQ(0, main->sources.SaveSetting(SAVE_ALL, 0));
    for (const Written& w : kAllWritten)
        ExpectWritten(w);
    // Mono's save also stores the current line's title, without terminator.
    const Stored src = ReadApp(L"SrcLine");
    kbSignalLine* line = main->sources.GetItem(main->sources.CurrentIndex());
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), src.type);
    EXPECT_TRUE(src.TextBytes(line->title.Length())) << src.bytes;
    EXPECT_EQ(std::wstring(line->title.CStr()), src.Text());
    EXPECT_EQ(line, main->sources.CurrentLine());
}

TEST_F(Settings, LanguageAndOutputAreWrittenAtOnce) {
    Load(HOST_PROGRAM);
    ChangeEverySetting(main);
    EXPECT_EQ(0, main->sources.SaveSetting(SAVE_LANG, 0));
    ExpectWritten(kAllWritten[1]);
    EXPECT_FALSE(ReadApp(L"plugin").present);
    EXPECT_EQ(0, main->sources.SaveSetting(SAVE_PLUGIN, 0));
    ExpectWritten(kAllWritten[0]);
    // Ids with no value of their own write nothing.
    for (uint32_t id : {50u, 52u, 100u, 102u, 200u, 65534u})
        EXPECT_EQ(0, main->sources.SaveSetting(id, 0));
    for (const Written& w : kAllWritten)
        if (wcscmp(w.name, L"plugin") && wcscmp(w.name, L"Lang"))
            EXPECT_FALSE(ReadApp(w.name).present) << std::string(w.name, w.name + wcslen(w.name));
}

TEST_F(Settings, SaveAllWithoutACurrentLineStillWritesJoinAndAuto) {
    struct Case {
        const char* what;
        bool emptyTitleLine;
    };
    for (const Case c : {Case{"empty list", false}, Case{"line without title", true}}) {
        ClearSettingsKeys();
        Make(HOST_PROGRAM);
        main->keyPath = SettingsKeyPath(HOST_PROGRAM);
        if (c.emptyTitleLine)
            main->sources.Add(new kbSignalLine());
        ChangeEverySetting(main);
        EXPECT_EQ(0, main->sources.SaveSetting(SAVE_ALL, 0)) << c.what;
        for (const Written& w : kAllWritten)
            ExpectWritten(w);
        EXPECT_FALSE(ReadApp(L"SrcLine").present) << c.what;
    }
}

TEST_F(Settings, SaveWithoutAKeyPathWritesNothing) {
    Make(HOST_PROGRAM);
    ChangeEverySetting(main);
    EXPECT_EQ(0, main->sources.SaveSetting(SAVE_ALL, 0));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &key));
}

TEST(TimeId, SixCharactersFromTheLocalTime) {
    const struct {
        WORD year, month, day, hour, minute, second;
        const wchar_t* id;
    } cases[] = {
        {2010, 6, 15, 19, 59, 59, L"q6fgXX"},  // hour 19 is the alphabet's second g
        {2000, 1, 1, 0, 0, 0, L"g11000"},
        {1999, 12, 31, 23, 59, 59, L"gcvnXX"},  // years before 2000 count as 2000
        {2061, 9, 30, 9, 0, 1, L"f9u901"},
        {2026, 12, 31, 18, 61, 62, L"GcviZ0"},  // 62 wraps to 0
    };
    for (const auto& c : cases) {
        SYSTEMTIME t = {};
        t.wYear = c.year;
        t.wMonth = c.month;
        t.wDay = c.day;
        t.wHour = c.hour;
        t.wMinute = c.minute;
        t.wSecond = c.second;
        wchar_t id[kIdChars + 1];
        MakeTimeId(t, id);
        EXPECT_STREQ(c.id, id) << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
