#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

namespace zv {
namespace {

// QMessageBox sizes itself against the desktop screen (up to half of its width), which
// runs past the edges of a 176- or 240-pixel device window. This box wraps its text
// within its owner's window instead, each time the base class sizes itself again.
class WindowBoundBox : public QMessageBox {
public:
    WindowBoundBox(QWidget *owner, int maxWidth) : QMessageBox(owner), m_maxWidth(maxWidth) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        FitWidth();
    }
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            FitWidth();
        return handled;
    }

private:
    void FitWidth()
    {
        if (m_maxWidth <= 0 || width() <= m_maxWidth || !layout())
            return;
        if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            label->setWordWrap(true);
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(m_maxWidth)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(m_maxWidth, height);
        // The base class would answer the layout request this posts with its own width.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    int m_maxWidth;  // the owner window's width; 0 without an owner
};

}  // namespace

int QtMessageBoxHost::Show(QWidget *owner, const QString &text, const QString &caption,
                           uint32_t style)
{
    WindowBoundBox box(owner, owner ? owner->window()->width() : 0);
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
