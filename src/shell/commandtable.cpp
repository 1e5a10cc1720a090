/*
 * Looks commands up by id with a linear scan. Run calls the first entry with that id, and
 * ApplyGreying sets each item's enabled state from its rule.
 */
#include "shell/commandtable.h"

#include "render/softkeybar.h"

namespace zv {

bool CommandTable::Run(int id) const
{
    for (const CommandEntry &entry : m_entries) {
        if (entry.id == id) {
            entry.run();
            return true;
        }
    }
    return false;
}

void CommandTable::ApplyGreying(SoftKeyBar &bar) const
{
    for (const CommandEntry &entry : m_entries) {
        if (entry.enabledWhen)
            bar.SetItemEnabled(entry.id, entry.enabledWhen());
    }
}

}  // namespace zv
