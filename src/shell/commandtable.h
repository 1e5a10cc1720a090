#pragma once
// The commands of the soft-key menus: one row per command, with what it does and,
// for the few items that are greyed, when it is enabled. A soft-key bar runs a command
// through Run and asks ApplyGreying before its popup opens.
#include <functional>
#include <vector>

namespace zv {

class SoftKeyBar;

/// One command of the menus.
struct CommandEntry {
    int id;                             // IDM_ number of the menu item
    std::function<void()> run;          // what choosing it does
    std::function<bool()> enabledWhen;  // null: never greyed
};

class CommandTable {
public:
    explicit CommandTable(std::vector<CommandEntry> entries) : m_entries(std::move(entries)) {}

    /// Runs command `id`; false (nothing done) when no row has it: a command whose
    /// subsystem has not landed is not in the table.
    bool Run(int id) const;
    /// Enables or greys every item of `bar` that has an enabled-when rule; items of
    /// other commands, and commands the bar does not hold, are left alone.
    void ApplyGreying(SoftKeyBar &bar) const;

private:
    std::vector<CommandEntry> m_entries;
};

}  // namespace zv
