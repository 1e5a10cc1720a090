#include "render/textlayout.h"

#include "render/emoticons.h"
#include "render/renderdevice.h"
#include "render/rowicons.h"
#include "render/textfit.h"
#include "render/textwidths.h"

#include <QPainter>
#include <algorithm>

namespace zv {

// The header of an item, left to right (p = 18, or 34 on a large screen, but never more
// than the message font's text height + 1, so that it stays within the first line):
//
//   top+3  +----+
//          | p  | [4/17 1:07p] Anna:  first line of text ...............
//          +----+ <-- x advances by p+4 behind a picture or icon (p+3 for sent)
//   x=6    a later line starts at x = 6 again ..............................
//
// A received message from a contact with a picture, or from an unknown sender with no
// name, shows the picture (or the blue arrow) and no name; one from a contact without a
// picture shows the name and no picture; sent messages show their status icon.
HeaderPlace LayoutHeader(RenderDevice &device, int top, const TextMessage &message, int32_t contactId,
                         const QString &name, bool draw)
{
    const RenderContext &context = device.Context();
    const Settings &settings = context.S();
    int x = 6;
    int y = top + 3;
    // No taller than a line: a bigger picture would cover the second line's start and
    // run out of a one-line item.
    const int lineSide = device.TextHeight() + 1;
    const int picture = std::min(context.metrics.headerPictureSize, lineSide);
    bool nameWritten = false;
    if (message.kind == MESSAGE_RECEIVED) {
        if (DrawContactPicture(device, x, y + 1, contactId, picture, draw)) {
            x += picture + 4;
        } else if (name.isEmpty()) {
            if (draw)
                DrawStatusIconWithin(device, x, y + 1, MESSAGE_RECEIVED, lineSide);
            x += picture + 4;
        } else {
            nameWritten = true;
        }
    } else {
        if (draw)
            DrawStatusIconWithin(device, x, y + 1, message.kind, lineSide);
        x += picture + 3;
    }
    if (settings.fontHeight == 16)
        y += 4;
    else if (settings.fontHeight == 18)
        y += 2;

    const QString time = FormatTime(message.time.hour, message.time.minute);
    QString header;
    if (settings.noDate) {
        header = nameWritten ? QStringLiteral("[%1] %2:").arg(time, name) : QStringLiteral("[%1]:").arg(time);
    } else {
        const QString date = QStringLiteral("%1/%2").arg(message.time.month).arg(message.time.day);
        header = nameWritten ? QStringLiteral("[%1 %2] %3:").arg(date, time, name)
                             : QStringLiteral("[%1 %2]:").arg(date, time);
    }
    const bool unread = message.unread != 0;
    if (unread)
        device.SelectFont(context.boldMessageFont);
    const int width = device.Width(header);
    const ColorRef previousColor = device.SetTextColor(0xA0A0A0);
    if (draw)
        device.DrawText(x, y, header);
    x += width + 4;
    if (unread)
        device.SelectFont(context.messageFont);
    device.SetTextColor(previousColor);
    return {x, y};
}

namespace {

// A line break: a carriage return, a line feed, or both (CR LF). The white space after
// a break is skipped, so CR LF is one break like either alone.
bool IsLineBreak(QChar c) { return c == QChar(13) || c == QChar(10); }

// One line cut off the front of the piece [begin, end of text): the line is
// [begin, lineEnd) and what is left for the next lines starts at restBegin.
struct Cut {
    qsizetype lineEnd;
    qsizetype restBegin;
};

// Cuts lines off a text by the line breaking rule, working on positions in the text.
// The next line break and the next space are remembered between calls, and widths come
// from running sums, so that laying out a whole message reads it a bounded number of
// times whatever its length.
class LineCutter {
public:
    LineCutter(RenderDevice &device, QStringView text, bool pictures)
        : m_text(text), m_widths(device, text, pictures)
    {
    }

    int Width(qsizetype begin, qsizetype end) const { return m_widths.Width(begin, end); }
    // The first line break at or after `begin`, or the text's size.
    qsizetype NextBreak(qsizetype begin) { return NextOf(begin, m_break, IsLineBreak); }
    // At a line break whose part fits; else at the last space that lets the line fit;
    // else inside a word; else (not one character fits) an empty line and all as rest.
    Cut CutLine(qsizetype begin, int x, int right);

private:
    struct Found {
        qsizetype from = -1;      // where the search started
        qsizetype position = -1;  // what it found there or later (or the size)
    };
    template <typename Test> qsizetype NextOf(qsizetype begin, Found &found, Test test);
    static bool IsSpace(QChar c) { return c == QLatin1Char(' '); }

    QStringView m_text;
    TextWidths m_widths;
    Found m_break;
    Found m_space;
};

template <typename Test> qsizetype LineCutter::NextOf(qsizetype begin, Found &found, Test test)
{
    if (found.from < 0 || begin < found.from || begin > found.position) {
        found.from = begin;
        found.position = begin;
        while (found.position < m_text.size() && !test(m_text.at(found.position)))
            ++found.position;
    }
    return found.position;
}

Cut LineCutter::CutLine(qsizetype begin, int x, int right)
{
    const qsizetype size = m_text.size();
    const int room = right - x;
    const qsizetype lineBreak = NextBreak(begin);
    if (lineBreak < size && Width(begin, lineBreak) <= room) {
        qsizetype lineEnd = lineBreak;
        while (lineEnd > begin && m_text.at(lineEnd - 1).isSpace())
            --lineEnd;
        qsizetype rest = lineBreak + 1;
        while (rest < size && m_text.at(rest).isSpace())
            ++rest;
        return {lineEnd, rest};
    }
    // Break at the last space, before the line break, that lets the line fit: the last
    // space of all when widths never shrink, else every space from the right is tried.
    const qsizetype candidateEnd = lineBreak;
    qsizetype from = candidateEnd - 1;
    if (m_widths.Monotone())
        from = std::min(from, m_widths.LongestFit(begin, begin, candidateEnd - 1, room));
    for (qsizetype space = from; space >= begin; --space) {
        if (IsSpace(m_text.at(space)) && Width(begin, space) <= room)
            return {space, space + 1};
    }
    // No space helps: cut inside the word. The longest cut tried leaves out the last
    // character before the candidate's first space or, with no space in it, the last two
    // characters of the text.
    const qsizetype firstSpace = NextOf(begin, m_space, IsSpace);
    const qsizetype limit = firstSpace < candidateEnd ? firstSpace - 1 : size - 2;
    const qsizetype end = m_widths.LongestFit(begin, begin + 1, limit, room);
    if (end > begin)
        return {end, end};
    return {begin, begin};
}

}  // namespace

LineSplit SplitLine(RenderDevice &device, const QString &text, int x, int right)
{
    LineCutter cutter(device, text, false);
    const Cut cut = cutter.CutLine(0, x, right);
    return {text.left(cut.lineEnd), text.mid(cut.restBegin)};
}

void DrawTextLine(RenderDevice &device, int x, int y, const QString &line, bool pictures)
{
    if (!pictures) {
        device.DrawText(x, y, line);
        return;
    }
    DrawPictureLine(device, x, y, line, device.Context().S().emoticons != 0);
}

// False for a line that lies wholly outside the painter's device, so that a message of
// thousands of lines costs only the lines that can show. A line gets a line's height of
// margin on either side for glyphs that reach out of it.
static bool LineCanShow(const RenderDevice &device, int y)
{
    const QPainter *painter = device.Painter();
    if (!painter || !painter->device())
        return true;
    const QTransform transform = painter->combinedTransform();
    if (transform.type() > QTransform::TxTranslate)
        return true;
    const int lineHeight = device.TextHeight() + 2;
    const qreal top = y + transform.dy();
    return top < painter->device()->height() + lineHeight && top + 2 * lineHeight > 0;
}

void LayoutText(RenderDevice &device, const QString &text, int x1, int &y, int xn, int r1, int rn,
                int yMax, bool draw, int maxLines, bool pictures)
{
    if (r1 <= 0 || rn <= 0)
        return;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return;
    const QStringView whole = QStringView(text).left(end);
    // Lines drawn with pictures are measured with them: a code counts as its picture.
    LineCutter cutter(device, whole, pictures && device.Context().S().emoticons != 0);
    qsizetype begin = 0;  // the remainder is [begin, end)
    int lineNumber = 1;
    bool firstLine = true;
    for (;;) {
        const int x = firstLine ? x1 : xn;
        const int right = firstLine ? r1 : rn;
        bool lastLine = false;
        Cut cut{end, end};
        if (x + cutter.Width(begin, end) > right || cutter.NextBreak(begin) < end) {
            cut = cutter.CutLine(begin, x, right);
            ++lineNumber;
            // A later line that cannot hold even one character would never get shorter:
            // take one character anyway so that the layout always ends.
            if (!firstLine && cut.lineEnd == begin && cut.restBegin == begin)
                cut = {begin + 1, begin + 1};
        } else {
            lastLine = true;
        }
        if (draw && LineCanShow(device, y))
            DrawTextLine(device, x, y, whole.mid(begin, cut.lineEnd - begin).toString(), pictures);
        y += device.TextHeight() + 2;
        if (yMax != -1 && y >= yMax)
            break;
        if (maxLines != -1 && lineNumber > maxLines)
            break;
        begin = cut.restBegin;
        while (begin < end && whole.at(begin).isSpace())
            ++begin;
        if (begin >= end || lastLine)
            break;
        firstLine = false;
    }
}

}  // namespace zv
