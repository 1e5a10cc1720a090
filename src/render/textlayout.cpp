#include "render/textlayout.h"

#include "platform/core/screenclass.h"
#include "render/emoticons.h"
#include "render/renderdevice.h"
#include "render/rowicons.h"
#include "render/textfit.h"

namespace zv {

// The header of an item, left to right (p = 18, or 34 on a large screen):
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
    const int picture = LargeScreen(context.screen) ? 34 : 18;
    bool nameWritten = false;
    if (message.kind == MESSAGE_RECEIVED) {
        if (DrawContactPicture(device, x, y + 1, contactId, picture, draw)) {
            x += picture + 4;
        } else if (name.isEmpty()) {
            if (draw)
                DrawStatusIcon(device, x, y + 1, MESSAGE_RECEIVED);
            x += picture + 4;
        } else {
            nameWritten = true;
        }
    } else {
        if (draw)
            DrawStatusIcon(device, x, y + 1, message.kind);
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

static bool IsWhite(QChar c) { return c.isSpace(); }

static QString TrimEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && IsWhite(text.at(end - 1)))
        --end;
    return text.left(end);
}

static QString TrimStart(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && IsWhite(text.at(start)))
        ++start;
    return text.mid(start);
}

LineSplit SplitLine(RenderDevice &device, const QString &text, int x, int right)
{
    const QChar carriageReturn(13);
    const QStringView view(text);
    const qsizetype cr = text.indexOf(carriageReturn);
    QStringView candidate = view;
    if (cr >= 0) {
        candidate = view.left(cr);
        if (x + device.Width(candidate) <= right)
            return {TrimEnd(candidate.toString()), TrimStart(text.mid(cr + 1))};
    }
    // Break at the last space that lets the line fit.
    qsizetype lastTried = -1;
    qsizetype space = candidate.lastIndexOf(QLatin1Char(' '));
    while (space >= 0) {
        candidate = candidate.left(space);
        lastTried = space;
        if (x + device.Width(candidate) <= right)
            return {text.left(space), text.mid(space + 1)};
        space = candidate.lastIndexOf(QLatin1Char(' '));
    }
    // No space helps: cut inside the word, one character shorter at a time.
    const qsizetype start = lastTried >= 0 ? lastTried : text.size() - 1;
    for (qsizetype length = start - 1; length >= 1; --length) {
        if (x + device.Width(view.left(length)) <= right)
            return {text.left(length), text.mid(length)};
    }
    return {QString(), text};
}

void DrawTextLine(RenderDevice &device, int x, int y, const QString &line, bool pictures)
{
    if (!pictures) {
        device.DrawText(x, y, line);
        return;
    }
    DrawPictureLine(device, x, y, line, device.Context().S().emoticons != 0);
}

void LayoutText(RenderDevice &device, const QString &text, int x1, int &y, int xn, int r1, int rn,
                int yMax, bool draw, int maxLines, bool pictures)
{
    if (r1 <= 0 || rn <= 0)
        return;
    QString rest = TrimEnd(text);
    if (rest.isEmpty())
        return;
    int lineNumber = 1;
    bool firstLine = true;
    for (;;) {
        const int x = firstLine ? x1 : xn;
        const int right = firstLine ? r1 : rn;
        bool lastLine = false;
        LineSplit split;
        if (x + device.Width(rest) > right || rest.contains(QChar(13))) {
            split = SplitLine(device, rest, x, right);
            ++lineNumber;
            // A later line that cannot hold even one character would never get shorter:
            // take one character anyway so that the layout always ends.
            if (!firstLine && split.line.isEmpty() && split.rest == rest) {
                split.line = rest.left(1);
                split.rest = rest.mid(1);
            }
        } else {
            split.line = rest;
            lastLine = true;
        }
        if (draw)
            DrawTextLine(device, x, y, split.line, pictures);
        y += device.TextHeight() + 2;
        if (yMax != -1 && y >= yMax)
            break;
        if (maxLines != -1 && lineNumber > maxLines)
            break;
        rest = split.rest.trimmed();
        if (rest.isEmpty() || lastLine)
            break;
        firstLine = false;
    }
}

}  // namespace zv
