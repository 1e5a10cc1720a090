#pragma once
// The drawing device every layout and drawing operation works on: the current font
// with its metrics, the current text colour, and optionally a painter. Without a
// painter the device only measures, so that measuring an item and drawing it go
// through the same layout code and can never disagree.
#include "render/rendercontext.h"
#include "settings/colortheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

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
    int Width(QStringView text) const;
    /// True when in the current font a text's width is its characters' widths added up
    /// (the program's fonts); false for a font with kerning or shaping.
    bool WidthsAddUp() const { return m_current->additive; }
    /// Height of a line of text in the current font (ascent + descent).
    int TextHeight() const { return m_height; }

    /// The current text colour.
    ColorRef TextColor() const { return m_textColor; }
    /// Sets the text colour; answers the previous one.
    ColorRef SetTextColor(ColorRef color);
    /// Draws `text` with its top-left corner at (x, y), unclipped; nothing on a measuring device.
    void DrawText(int x, int y, const QString &text);

private:
    // Character advances of one font. For the program's own fonts (no kerning, no
    // shaping, full hinting) a text's width is exactly the sum of its characters'
    // advances, which makes the many measurements of line breaking cheap.
    struct Advances {
        explicit Advances(const QFont &f);
        int Width(QStringView text);
        QFont font;
        QFontMetrics metrics;
        bool additive;                  // width == sum of character advances
        std::vector<int> basic;         // advances of U+0000-U+07FF, -1 until measured
        QHash<char32_t, int> other;     // advances of other characters
    };
    Advances &AdvancesFor(const QFont &font);

    const RenderContext &m_context;
    std::vector<std::unique_ptr<Advances>> m_advances;  // one per font selected so far
    Advances *m_current = nullptr;
    QPainter *m_painter = nullptr;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_height = 0;
    int m_ascent = 0;
    ColorRef m_textColor = 0;
};

}  // namespace zv
