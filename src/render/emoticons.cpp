#include "render/emoticons.h"

#include "contacts/links.h"
#include "render/renderdevice.h"

#include <QPainter>

#include <algorithm>

namespace zv {
namespace {

struct EmoticonCode {
    const char *code;  // the code as typed
    int picture;       // frame of bitmap 115
    bool exactCase;    // true: letter case must match as written
};

// In the order they are tried; the first match wins.
constexpr EmoticonCode kCodes[] = {
    {":)", 0, false},  {":-)", 0, false}, {":D", 1, true},    {":-D", 1, true},
    {":o", 2, false},  {":-o", 2, false}, {":p", 3, false},   {":-p", 3, false},
    {":s", 4, false},  {":-s", 4, false}, {":S", 4, false},   {":-S", 4, false},
    {":(", 5, false},  {":-(", 5, false}, {":'(", 6, false},  {":|", 7, false},
    {":-|", 7, false}, {":@", 8, false},  {":-@", 8, false},  {"+o(", 9, false},
    {":$", 10, false}, {":-$", 10, false}, {"lol", 11, false}, {":lol:", 11, false},
    {"(y)", 12, false}, {"(n)", 13, false}, {";)", 14, false}, {";-)", 14, false},
};

}  // namespace

std::optional<int> EmoticonIndex(const QString &word)
{
    if (word.isEmpty() || word.size() > 5)
        return std::nullopt;
    for (const EmoticonCode &entry : kCodes) {
        const Qt::CaseSensitivity cs = entry.exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (word.compare(QLatin1StringView(entry.code), cs) == 0)
            return entry.picture;
    }
    return std::nullopt;
}

QStringList EmoticonPickerCodes()
{
    return {QStringLiteral(":-)"), QStringLiteral(";-)"), QStringLiteral(":-D"), QStringLiteral(":-p"),
            QStringLiteral(":-("), QStringLiteral(":-o"), QStringLiteral("lol"), QStringLiteral(":-s"),
            QStringLiteral(":'("), QStringLiteral(":-@"), QStringLiteral("+o("), QStringLiteral(":-|"),
            QStringLiteral(":-$"), QStringLiteral("(y)"), QStringLiteral("(n)")};
}

int EmoticonSide(const RenderDevice &device)
{
    return std::min(device.Context().metrics.emoticonSize, device.TextHeight() + 2);
}

int EmoticonAdvance(const RenderDevice &device)
{
    return EmoticonSide(device) + device.Context().metrics.emoticonGap;
}

bool IsDrawnAsPicture(const QString &word)
{
    return ClassifyWord(word) == LINK_NONE && EmoticonIndex(word.trimmed()).has_value();
}

int DrawEmoticon(RenderDevice &device, int x, int y, int index)
{
    const RenderContext &context = device.Context();
    const int side = EmoticonSide(device);
    if (device.Painter() && index >= 0 && index < context.emoticonList.size()) {
        QPainter &painter = *device.Painter();
        const QPixmap &picture = context.emoticonList.at(index);
        // Small and medium screens keep the picture at the line's top; a large screen's
        // line is taller than the picture would be at 1x, so its picture is centred.
        const int top = context.metrics.emoticonCentred ? y + (device.TextHeight() - side) / 2 : y;
        if (picture.height() == side) {
            painter.drawPixmap(x, top, picture);
        } else {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawPixmap(QRect(x, top, side, side), picture);
            painter.restore();
        }
    }
    return EmoticonAdvance(device);
}

QFont UnderlineFont(const RenderDevice &device)
{
    QFont font = device.Font();
    font.setUnderline(true);
    return font;
}

namespace {

// Draws the pieces of one line left to right and keeps the running x. The underlined
// font is made the first time a link needs it and lives for this line only.
class LineWriter {
public:
    LineWriter(RenderDevice &device, int x, int y) : m_device(device), m_x(x), m_y(y) {}

    void Text(const QString &text)
    {
        m_device.DrawText(m_x, m_y, text);
        m_x += m_device.Width(text);
    }
    void Link(const QString &word)
    {
        if (!m_underline)
            m_underline = UnderlineFont(m_device);
        const QFont previousFont = m_device.SelectFont(*m_underline);
        const ColorRef previousColor = m_device.SetTextColor(linkColor);
        m_device.DrawText(m_x, m_y, word);
        m_device.SelectFont(previousFont);
        m_device.SetTextColor(previousColor);
        // A link advances by its width in the line's own font, as it was measured.
        m_x += m_device.Width(word);
    }
    void Picture(int index) { m_x += DrawEmoticon(m_device, m_x, m_y, index); }

private:
    RenderDevice &m_device;
    int m_x;
    int m_y;
    std::optional<QFont> m_underline;
};

}  // namespace

static void DrawWord(LineWriter &out, const QString &word, bool emoticons)
{
    if (ClassifyWord(word) != LINK_NONE) {
        out.Link(word);
        return;
    }
    if (emoticons) {
        if (const auto picture = EmoticonIndex(word)) {
            out.Picture(*picture);
            return;
        }
    }
    out.Text(word);
}

void DrawPictureLine(RenderDevice &device, int x, int y, const QString &line, bool emoticons)
{
    LineWriter out(device, x, y);
    const QChar space(QLatin1Char(' '));
    qsizetype firstSpace = line.indexOf(space);
    if (firstSpace < 0) {
        DrawWord(out, line, emoticons);
        return;
    }
    // Plain words are gathered into `pending` and drawn in one piece, so the spaces
    // between them stay as typed.
    QString pending;
    QString rest = line;
    while ((firstSpace = rest.indexOf(space)) >= 0) {
        const QString word = rest.left(firstSpace).trimmed();
        rest = rest.mid(firstSpace + 1);
        if (ClassifyWord(word) != LINK_NONE) {
            if (!pending.isEmpty())
                out.Text(pending);
            out.Link(word);
            pending = QString(space);
            continue;
        }
        const auto picture = emoticons ? EmoticonIndex(word) : std::nullopt;
        if (picture) {
            if (!pending.isEmpty()) {
                out.Text(pending);
                pending = QString(space);
            }
            out.Picture(*picture);
            continue;
        }
        pending += word;
        pending += space;
    }
    if (pending == QString(space) && rest.isEmpty())
        pending.clear();
    if (!pending.isEmpty())
        out.Text(pending);
    if (!rest.isEmpty())
        DrawWord(out, rest, emoticons);
}

}  // namespace zv
