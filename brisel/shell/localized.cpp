// Localized resources: lookups in the user-interface language with the US
// English fallback, the string tables read entry by entry, and the main
// object's text table.
#include "localized.h"

#include "globals.h"
#include "ids_strings.h"
#include "mainobject.h"

volatile int32_t g_UiLangId = kLangAuto;

const int32_t g_LanguageTable[LANG_INDEX_COUNT] = {kLangAuto, kLangEnglish, kLangItalian,
                                                   kLangRussian};

namespace {

// The string id of each entry of the text table.
uint32_t TextStringId(uint32_t entry) {
    switch (entry) {
    case TEXT_NEED_FOR_MUSIC:
        return IDS_NEED_FOR_MUSIC;
    case TEXT_TAB_BY_SCRIPT:
        return IDS_TAB_BY_SCRIPT;
    case TEXT_KERNEL_PREFIX:
        return IDS_KERNEL_PREFIX;
    default:
        return IDS_KERNEL_STATUS_FIRST + (entry - TEXT_KERNEL_STATUS);
    }
}
static_assert(IDS_KERNEL_STATUS_LAST - IDS_KERNEL_STATUS_FIRST + 1 == TEXT_KERNEL_STATUS_COUNT,
              "one text entry for each kernel status");

HRSRC FindIn(HMODULE module, uint32_t type, uint32_t id, LANGID language) {
    return FindResourceExW(module, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(id), language);
}

// The language itself, then its primary language without a sublanguage
// (where English and Italian are stored).
HRSRC FindForLanguage(HMODULE module, uint32_t type, uint32_t id, LANGID language) {
    HRSRC found = FindIn(module, type, id, language);
    if (!found && SUBLANGID(language) != SUBLANG_NEUTRAL)
        found = FindIn(module, type, id, MAKELANGID(PRIMARYLANGID(language), SUBLANG_NEUTRAL));
    return found;
}

// The lookup of FindLocalizedResource, with the resource's size in bytes.
const void* FindLocalized(uint32_t type, uint32_t id, uint32_t* bytes) {
    if (g_UiLangId == kLangAuto)
        g_UiLangId = GetUserDefaultLangID();
    HMODULE module = g_hInstance;
    const LANGID language = static_cast<LANGID>(g_UiLangId);
    HRSRC found = FindForLanguage(module, type, id, language);
    if (!found)
        found = FindForLanguage(module, type, id, static_cast<LANGID>(kLangFallback));
    // The language-neutral resources (the About box, the filter popup, the
    // 32-output pins page, strings 400 to 405) serve every language.
    if (!found)
        found = FindIn(module, type, id, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (bytes)
        *bytes = data ? SizeofResource(module, found) : 0;
    return data;
}

}  // namespace

const void* FindLocalizedResource(uint32_t type, uint32_t id) {
    return FindLocalized(type, id, nullptr);
}

uint16_t LoadLocalizedString(uint32_t id, wchar_t* buffer, uint16_t size) {
    uint32_t bytes = 0;
    const wchar_t* entry = static_cast<const wchar_t*>(
        FindLocalized(LOCALIZED_STRINGS, id / kStringsPerBlock + 1, &bytes));
    if (!entry)
        return 0;
    // The block holds 16 counted strings back to back; an entry that would
    // reach past the block's end reads as empty.
    const wchar_t* end = entry + bytes / sizeof(wchar_t);
    for (uint32_t i = id % kStringsPerBlock; i > 0 && entry < end; --i)
        entry += 1 + *entry;
    const uint16_t length = entry < end && *entry <= end - entry - 1 ? *entry : 0;
    if (size == 0)
        return length;
    if (!buffer)
        return 0;
    const uint16_t copied = length + 1u < size ? static_cast<uint16_t>(length + 1) : size;
    if (length > 0)
        lstrcpynW(buffer, entry + 1, copied);
    buffer[length < size - 1u ? length : size - 1u] = L'\0';
    return copied;
}

uint16_t LoadLocalizedStringFrom(HMODULE, uint32_t id, wchar_t* buffer, uint16_t size) {
    return LoadLocalizedString(id, buffer, size);
}

void LoadLocalizedMessages(kbBrisel* main) {
    if (!main)
        return;
    for (uint32_t i = 0; i < TEXT_COUNT; ++i)
        main->texts[i] = nullptr;
    wchar_t buffer[kMessageBufferChars];
    for (uint32_t i = 0; i < TEXT_COUNT; ++i) {
        buffer[0] = L'\0';
        LoadLocalizedString(TextStringId(i), buffer, kMessageBufferChars);
        main->textStore[i] = buffer;
        main->texts[i] = main->textStore[i].CStr();
    }
}
