#pragma once
// The user's quick texts: stock phrases offered by "Insert Text", kept in the device
// folder's textinfo.dat and written again after every change. The list keeps the
// file's order; a new text goes in at its sorted position, letter case ignored, after
// any entry that compares equal.
//
// A file that is there but could not be read (quicktextfile.h) may hold the user's
// texts: the list then refuses every change, and never writes over the file, until a
// later LoadQuickTexts reads it.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"

#include <QString>
#include <QStringList>

namespace zv {

class QuickTextList {
public:
    /// The file name inside the device folder.
    static constexpr const char *kFileName = DeviceFolder::kQuickTextFileName;
    /// The texts of a first start, in their order.
    static QStringList DefaultTexts();

    /// A list kept in the file at `path`; empty until LoadQuickTexts. `faults` must
    /// outlive the list.
    QuickTextList(QString path, FaultPlan &faults);

    /// Reads the file. With no file, the defaults are taken and written. A file that
    /// cannot be read leaves the list as it was and refuses changes (CanChange);
    /// whatever a readable damaged file holds is read as far as it makes sense
    /// (ParseQuickTextFile), never failing.
    void LoadQuickTexts();
    /// Writes the list over the file as a whole. False when it could not or may not (the
    /// file could not be read, or the list would make a file over the size that is
    /// read): the old file stays as it was and nothing is shown.
    bool SaveQuickTexts();
    /// False while the file could not be read at the last load: adding, removing and
    /// saving are refused.
    bool CanChange() const { return !m_unreadable; }
    /// True the first time it is asked after a load found the file unreadable, so that
    /// the user is told once; false otherwise.
    bool TakeUnreadableNotice();

    /// The texts, in list order.
    const QStringList &Texts() const { return m_texts; }
    /// Inserts `text` (its line breaks made spaces, OneLineText) in front of the first
    /// entry greater than it (case ignored), else at the end, and answers its index.
    /// Does not save. -1, and nothing inserted, when changes are refused.
    int InsertSorted(const QString &text);
    /// Removes entry `index`; an index outside the list, or a refused change, is
    /// ignored. Does not save.
    void RemoveAt(int index);
    /// The file's path.
    QString Path() const { return m_path; }

private:
    QString m_path;
    FaultPlan &m_faults;
    QStringList m_texts;
    bool m_unreadable = false;       // the last load found a file it could not read
    bool m_unreadableTold = false;   // TakeUnreadableNotice has answered true
};

}  // namespace zv
