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
        return Run(box, style, IDYES);
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    return Run(box, style, IDOK);
}

int QtMessageBoxHost::Run(QMessageBox &box, uint32_t, int defaultAnswer)
{
    const int button = box.exec();
    if (defaultAnswer == IDOK)
        return IDOK;
    return button == QMessageBox::Yes ? IDYES : IDNO;
}

bool ReportsFailure(uint32_t style)
{
    return (style & 0x0F) != MB_YESNO;
}

}  // namespace zv
