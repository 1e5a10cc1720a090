#include "platform/ui/messagebox.h"

#include <QMessageBox>

namespace zv {

int QtMessageBoxHost::Show(QWidget *owner, const QString &text, const QString &caption,
                           uint32_t style)
{
    QMessageBox box(owner);
    box.setText(text);
    box.setWindowTitle(caption);
    const uint32_t icon = style & 0xF0;
    box.setIcon(icon == MB_ICONQUESTION ? QMessageBox::Question
                : icon == 0x10          ? QMessageBox::Critical
                : icon == MB_ICONWARNING ? QMessageBox::Warning
                : icon == 0x40          ? QMessageBox::Information
                                        : QMessageBox::NoIcon);
    if ((style & 0x0F) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

}  // namespace zv
