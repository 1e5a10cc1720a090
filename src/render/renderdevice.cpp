/*
 * Measures and draws text for layout. Each device keeps one Advances table for each font it has
 * selected, and Width goes through the current table. For a font whose widths add up (no kerning,
 * no shaping, full hinting), the table caches the advance of each character, so the repeated
 * measuring of line breaking adds cached numbers instead of measuring whole strings. SelectFont
 * switches the table, metrics, height and ascent together, and also the painter's font when there
 * is one; DrawText draws only with a painter.
 */
#include "render/renderdevice.h"

#include "render/colorshade.h"

#include <QPainter>

namespace zv {

// additive needs all three properties at once; basic has 0x800 slots, each -1 until that character
// is first measured.
RenderDevice::Advances::Advances(const QFont &f)
    : font(f), metrics(f),
      additive(!f.kerning() && (f.styleStrategy() & QFont::PreferNoShaping) &&
               f.hintingPreference() == QFont::PreferFullHinting),
      basic(0x800, -1)
{
}

int RenderDevice::Advances::Width(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Fonts that do not add up are measured as a whole string on every call, with no caching.
    if (!additive)
        return metrics.horizontalAdvance(text.toString());
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Characters below U+0800 index the vector directly; any other code point goes through the
        // hash.
        if (c.unicode() < basic.size()) {
            int &advance = basic[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            width += advance;
            continue;
        }
        char32_t code = c.unicode();
        qsizetype length = 1;
        // A valid surrogate pair is measured as one code point two units long, and `i += length -
        // 1` skips its low half; a lone surrogate is measured on its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            length = 2;
        }
        auto it = other.find(code);
        if (it == other.end())
            it = other.insert(code, metrics.horizontalAdvance(text.mid(i, length).toString()));
        width += it.value();
        i += length - 1;
    }
    return width;
}

RenderDevice::Advances &RenderDevice::AdvancesFor(const QFont &font)
{
    // Tables are matched by QFont equality; unique_ptr keeps each table at a fixed address, so
    // m_current stays valid when the vector grows.
    for (const auto &table : m_advances) {
        if (table->font == font)
            return *table;
    }
    m_advances.push_back(std::make_unique<Advances>(font));
    return *m_advances.back();
}

RenderDevice::RenderDevice(const RenderContext &context, const QFont &font)
    : m_context(context), m_font(font), m_metrics(font)
{
    m_current = &AdvancesFor(font);
    m_height = m_metrics.height();
    m_ascent = m_metrics.ascent();
}

RenderDevice::RenderDevice(const RenderContext &context, QPainter &painter)
    : m_context(context), m_painter(&painter), m_font(painter.font()), m_metrics(painter.font())
{
    m_current = &AdvancesFor(m_font);
    m_height = m_metrics.height();
    m_ascent = m_metrics.ascent();
}

QFont RenderDevice::SelectFont(const QFont &font)
{
    QFont previous = m_font;
    m_font = font;
    m_current = &AdvancesFor(font);
    // The metrics are copied from the table so that TextHeight and the ascent follow the new font.
    m_metrics = m_current->metrics;
    m_height = m_metrics.height();
    m_ascent = m_metrics.ascent();
    if (m_painter)
        m_painter->setFont(font);
    return previous;
}

int RenderDevice::Width(QStringView text) const
{
    return m_current->Width(text);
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
    // y is the top of the line; adding the ascent gives the baseline Qt expects, so the text's top
    // lands at y.
    m_painter->drawText(QPoint(x, y + m_ascent), text);
}

}  // namespace zv
