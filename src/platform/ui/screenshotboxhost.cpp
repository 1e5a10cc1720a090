/*
 * Answers boxes without waiting. Run records each box's text and whether it reports a failure,
 * shows the box just long enough to grab its picture, and returns the default answer. DrawOver
 * later centres the last picture on a screenshot, and each Run replaces the picture before it.
 */
#include "platform/ui/screenshotboxhost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

#include <cstdio>

namespace zv {

int ScreenshotBoxHost::Run(QMessageBox &box, uint32_t style, int defaultAnswer)
{
    m_texts << box.text();
    // Once a failure box is seen, the flag stays true.
    m_sawFailure = m_sawFailure || ReportsFailure(style);
    std::fprintf(stderr, "zorvanetext: box \"%s\" answered %s\n", qPrintable(box.text()),
                 defaultAnswer == IDYES ? "Yes" : "OK");
    // Shown once so that it is laid out and sized as the user would see it.
    box.show();
    QApplication::processEvents();
    m_lastBox = box.grab().toImage();
    box.hide();
    return defaultAnswer;
}

QImage ScreenshotBoxHost::DrawOver(const QImage &screen) const
{
    if (m_lastBox.isNull() || screen.isNull())
        return screen;
    QImage picture = screen.convertToFormat(QImage::Format_ARGB32);
    QImage box = m_lastBox;
    if (box.width() > picture.width() || box.height() > picture.height())
        box = box.scaled(picture.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    // Example: a 200x100 box on a 240x320 screen is drawn at (20, 110).
    const QPoint at((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2);
    painter.drawImage(at, box);
    painter.setPen(Qt::black);
    // The rectangle is shrunk by one pixel so the border lies on the box's outermost pixels
    // instead of just past them.
    painter.drawRect(QRect(at, box.size()).adjusted(0, 0, -1, -1));
    return picture;
}

}  // namespace zv
