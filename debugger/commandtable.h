// commandtable.h - the frame's commands: for each command id a handler, a
// test that says whether it is enabled now and one that says whether it is
// checked. Menus, accelerators and toolbar buttons all go through it, so a
// command without a handler is disabled everywhere and never runs.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

class CommandTable {
public:
    typedef std::function<void()> Handler;
    typedef std::function<bool()> Test;

    // Adds (or replaces) the entry of id. A missing enable test means
    // always enabled; a missing check test means never checked.
    void Add(UINT id, Handler run, Test enabled = Test(), Test checked = Test());
    bool Has(UINT id) const { return Find(id) != nullptr; }
    // False for an id without an entry.
    bool Enabled(UINT id) const;
    bool Checked(UINT id) const;
    // Runs the handler when the command is enabled; true when it ran.
    bool Run(UINT id);
    // Enables, grays and checks every item of a menu by the table.
    void UpdateMenu(HMENU menu) const;

private:
    struct Entry {
        UINT id;
        Handler run;
        Test enabled;
        Test checked;
    };
    const Entry* Find(UINT id) const;
    std::vector<Entry> entries;
};
