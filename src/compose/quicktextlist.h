#pragma once
// The user's quick texts: stock phrases offered by "Insert Text", kept in the device
// folder's textinfo.dat and written again after every change. The list keeps the
// file's order; a new text goes in at its sorted position, letter case ignored, after
// any entry that compares equal.
#include "platform/core/faultplan.h"

#include <QString>
#include <QStringList>

namespace zv {

class QuickTextList {
public:
    /// The file name inside the device folder.
    static constexpr const char *kFileName = "textinfo.dat";
    /// The texts of a first start, in their order.
    static QStringList DefaultTexts();

    /// A list kept in the file at `path`; empty until LoadQuickTexts. `faults` must
    /// outlive the list.
    QuickTextList(QString path, FaultPlan &faults);

    /// Reads the file. With no file, the defaults are taken and written. A file that
    /// cannot be read leaves the list as it was; whatever a damaged file holds is read
    /// as far as it makes sense (ParseQuickTextFile), never failing.
    void LoadQuickTexts();
    /// Writes the list over the file as a whole. False when it could not: the old file
    /// stays as it was and nothing is shown.
    bool SaveQuickTexts();

    /// The texts, in list order.
    const QStringList &Texts() const { return m_texts; }
    /// Inserts `text` in front of the first entry greater than it (case ignored), else at
    /// the end, and answers its index. Does not save.
    int InsertSorted(const QString &text);
    /// Removes entry `index`; an index outside the list is ignored. Does not save.
    void RemoveAt(int index);
    /// The file's path.
    QString Path() const { return m_path; }

private:
    QString m_path;
    FaultPlan &m_faults;
    QStringList m_texts;
};

}  // namespace zv
