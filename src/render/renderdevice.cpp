#include "render/renderdevice.h"

#include "render/colorshade.h"

#include <QPainter>

namespace zv {

RenderDevice::RenderDevice(const RenderContext &context, const QFont &font)
    : m_context(context), m_font(font), m_metrics(font)
{
    m_height = m_metrics.height();
    m_ascent = m_metrics.ascent();
}

RenderDevice::RenderDevice(const RenderContext &context, QPainter &painter)
    : m_context(context), m_painter(&painter), m_font(painter.font()), m_metrics(painter.font())
{
    m_height = m_metrics.height();
    m_ascent = m_metrics.ascent();
}

QFont RenderDevice::SelectFont(const QFont &font)
{
    QFont previous = m_font;
    m_font = font;
    m_metrics = QFontMetrics(font);
    m_height = m_metrics.height();
    m_ascent = m_metrics.ascent();
    if (m_painter)
        m_painter->setFont(font);
    return previous;
}

int RenderDevice::Width(const QString &text) const
{
    return text.isEmpty() ? 0 : m_metrics.horizontalAdvance(text);
}

ColorRef RenderDevice::SetTextColor(ColorRef color)
{
    const ColorRef previous = m_textColor;
    m_textColor = color;
    return previous;
}

void RenderDevice::DrawText(int x, int y, const QString &text)
{
    if (!m_painter || text.isEmpty())
        return;
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->drawText(QPoint(x, y + m_ascent), text);
}

}  // namespace zv
