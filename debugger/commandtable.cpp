#include "commandtable.h"

void CommandTable::Add(UINT id, Handler run, Test enabled, Test checked) {
    Entry e = {id, run, enabled, checked};
    for (Entry& old : entries)
        if (old.id == id) {
            old = e;
            return;
        }
    entries.push_back(e);
}

const CommandTable::Entry* CommandTable::Find(UINT id) const {
    for (const Entry& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool CommandTable::Enabled(UINT id) const {
    const Entry* e = Find(id);
    if (!e || !e->run)
        return false;
    return !e->enabled || e->enabled();
}

bool CommandTable::Checked(UINT id) const {
    const Entry* e = Find(id);
    return e && e->checked && e->checked();
}

bool CommandTable::Run(UINT id) {
    if (!Enabled(id))
        return false;
    Handler run = Find(id)->run;  // the handler may change the table
    run();
    return true;
}

void CommandTable::UpdateMenu(HMENU menu) const {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, i, TRUE, &info) || info.hSubMenu ||
            (info.fType & MFT_SEPARATOR))
            continue;
        UINT state = (Enabled(info.wID) ? MF_ENABLED : MF_GRAYED) |
                     (Checked(info.wID) ? MF_CHECKED : MF_UNCHECKED);
        EnableMenuItem(menu, i, MF_BYPOSITION | (state & (MF_ENABLED | MF_GRAYED)));
        CheckMenuItem(menu, i, MF_BYPOSITION | (state & (MF_CHECKED | MF_UNCHECKED)));
    }
}
