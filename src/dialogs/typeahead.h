#pragma once
// Find-as-you-type over a list of names, as a phone's contact list does: each letter
// typed within a short pause of the previous one extends what was typed, and the list
// jumps to the first name that starts with it (case ignored, any script).
#include <QString>
#include <QStringList>

namespace zv {

class TypeAhead {
public:
    /// A pause this long (milliseconds) or longer starts a new search.
    static constexpr qint64 kResetPauseMs = 1000;

    /// Searches `names` (in list order) from now on; forgets what was typed.
    void SetNames(const QStringList &names);
    /// Adds `text` typed at `nowMs` (any steady clock) and answers the index of the first
    /// name starting with everything typed since the last pause; -1 when none does (the
    /// caller then keeps its selection) or `text` is empty.
    int Type(const QString &text, qint64 nowMs);
    /// What was typed since the last pause.
    QString Typed() const { return m_typed; }

private:
    QStringList m_folded;     // the names, case-folded
    QString m_typed;          // typed since the last pause, case-folded
    qint64 m_lastMs = 0;      // when the last text was typed
    bool m_any = false;       // something was typed since SetNames
};

}  // namespace zv
