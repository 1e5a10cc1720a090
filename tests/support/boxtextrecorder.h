#pragma once
// A MessageBoxHost that keeps only the texts of the boxes shown, in order, in a list the
// test owns: for subsystems whose failure texts are checked by text alone.
#include "platform/ui/messagebox.h"

#include <QStringList>

namespace zvtest {

class BoxTextRecorder final : public zv::MessageBoxHost {
public:
    /// Appends to `texts`, which must outlive this.
    explicit BoxTextRecorder(QStringList &texts) : m_texts(texts) {}
    /// Appends `text` and answers IDOK.
    int Show(QWidget *owner, const QString &text, const QString &caption, uint32_t style) override;

private:
    QStringList &m_texts;
};

}  // namespace zvtest
