#pragma once
// The drawing device every layout and drawing operation works on: the current font
// with its metrics, the current text colour, and optionally a painter. Without a
// painter the device only measures, so that measuring an item and drawing it go
// through the same layout code and can never disagree.
#include "render/rendercontext.h"
#include "settings/colortheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

class QPainter;

namespace zv {

class RenderDevice {
public:
    /// A measuring device in `font`; drawing calls on it do nothing.
    RenderDevice(const RenderContext &context, const QFont &font);
    /// A drawing device over `painter`, starting in the painter's font.
    RenderDevice(const RenderContext &context, QPainter &painter);

    const RenderContext &Context() const { return m_context; }
    /// The painter, or nullptr on a measuring device.
    QPainter *Painter() const { return m_painter; }

    /// The current font.
    const QFont &Font() const { return m_font; }
    /// Selects `font` (into the painter too); answers the previous font.
    QFont SelectFont(const QFont &font);
    /// Width of `text` in the current font, in pixels.
    int Width(const QString &text) const;
    /// Height of a line of text in the current font (ascent + descent).
    int TextHeight() const { return m_height; }

    /// The current text colour.
    ColorRef TextColor() const { return m_textColor; }
    /// Sets the text colour; answers the previous one.
    ColorRef SetTextColor(ColorRef color);
    /// Draws `text` with its top-left corner at (x, y), unclipped; nothing on a measuring device.
    void DrawText(int x, int y, const QString &text);

private:
    const RenderContext &m_context;
    QPainter *m_painter = nullptr;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_height = 0;
    int m_ascent = 0;
    ColorRef m_textColor = 0;
};

}  // namespace zv
