/*
 * A label drawn as the title strip, filling its own background in title blue behind white text;
 * FitTo sizes it.
 */
#include "render/titlestrip.h"

#include "layout/layoutmetrics.h"
#include "render/programfonts.h"

namespace zv {
namespace {

const QColor kTitleBlue(0x1C, 0x3F, 0x6E);  // the strip's background
const int kTextMargin = 4;                  // left and right of the text

}  // namespace

TitleStrip::TitleStrip(QWidget *parent) : QLabel(parent)
{
    // Without the automatic fill, the Window colour set below would not be painted behind the
    // text.
    setAutoFillBackground(true);
    setContentsMargins(kTextMargin, 0, kTextMargin, 0);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTitleBlue);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

void TitleStrip::FitTo(const LayoutMetrics &metrics)
{
    setFixedHeight(metrics.titleStripHeight);
    setFont(DescribeFont(metrics.titleStripFontHeight, true, false));
}

}  // namespace zv
