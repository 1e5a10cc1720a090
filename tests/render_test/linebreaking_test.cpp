// Line breaking of long and awkward texts: the layout computes its cuts from running
// sums of character advances, and must give exactly the lines that measuring every
// candidate on its own gives, or items would change height and text would go missing.
#include "render/renderdevice.h"
#include "render/textfit.h"
#include "render/textlayout.h"
#include "renderfixture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace zv;

namespace {

struct DrawnLine {
    int x = 0;
    int baseline = 0;
    QString text;
    bool operator==(const DrawnLine &other) const = default;
};

void PrintTo(const DrawnLine &line, std::ostream *out)
{
    *out << line.x << "," << line.baseline << " [" << line.text.toStdString() << "]";
}

// A paint device that keeps the texts drawn on it, so that a test reads the lines the
// layout drew. Pieces of one line (a fallback font for some characters) are joined.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(int height = 1 << 20) : m_height(height) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    std::vector<DrawnLine> Lines() const { return m_engine.lines; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 4000;
        case PdmHeight: return m_height;
        case PdmWidthMM: return 1000;
        case PdmHeightMM: return 1000;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const DrawnLine piece{int(p.x()), int(p.y()), item.text()};
            if (!lines.empty() && lines.back().baseline == piece.baseline)
                lines.back().text += piece.text;
            else
                lines.push_back(piece);
        }
        Type type() const override { return User; }
        std::vector<DrawnLine> lines;
    };
    mutable Engine m_engine;
    int m_height;
};

bool IsBreak(QChar c) { return c == QChar(13) || c == QChar(10); }

QString TrimEnd(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.toString();
}

QString TrimStart(QStringView text)
{
    while (!text.isEmpty() && text.front().isSpace())
        text = text.mid(1);
    return text.toString();
}

// The line breaking rule written plainly: every candidate is measured on its own.
LineSplit PlainSplitLine(RenderDevice &device, const QString &text, int x, int right)
{
    qsizetype lineBreak = -1;
    for (qsizetype i = 0; i < text.size() && lineBreak < 0; ++i) {
        if (IsBreak(text.at(i)))
            lineBreak = i;
    }
    QStringView candidate(text);
    if (lineBreak >= 0) {
        candidate = candidate.left(lineBreak);
        if (x + device.Width(candidate) <= right)
            return {TrimEnd(candidate), TrimStart(QStringView(text).mid(lineBreak + 1))};
    }
    qsizetype lastTried = -1;
    for (qsizetype space = candidate.lastIndexOf(u' '); space >= 0; space = candidate.lastIndexOf(u' ')) {
        candidate = candidate.left(space);
        lastTried = space;
        if (x + device.Width(candidate) <= right)
            return {text.left(space), text.mid(space + 1)};
    }
    const qsizetype start = lastTried >= 0 ? lastTried : text.size() - 1;
    for (qsizetype length = start - 1; length >= 1; --length) {
        if (x + device.Width(QStringView(text).left(length)) <= right)
            return {text.left(length), text.mid(length)};
    }
    return {QString(), text};
}

struct Layout {
    int x1, xn, r1, rn, yMax, maxLines;
};

// LayoutText's rule written plainly, answering the non-empty lines it draws and the y reached.
std::vector<DrawnLine> PlainLayout(RenderDevice &device, const QString &text, const Layout &at, int &y)
{
    std::vector<DrawnLine> lines;
    if (at.r1 <= 0 || at.rn <= 0)
        return lines;
    QString rest = TrimEnd(text);
    int lineNumber = 1;
    bool firstLine = true;
    const int ascent = QFontMetrics(device.Font()).ascent();
    while (!rest.isEmpty()) {
        const int x = firstLine ? at.x1 : at.xn;
        const int right = firstLine ? at.r1 : at.rn;
        bool lastLine = false;
        LineSplit split;
        if (x + device.Width(rest) > right || std::any_of(rest.begin(), rest.end(), IsBreak)) {
            split = PlainSplitLine(device, rest, x, right);
            ++lineNumber;
            if (!firstLine && split.line.isEmpty() && split.rest == rest)
                split = {rest.left(1), rest.mid(1)};
        } else {
            split.line = rest;
            lastLine = true;
        }
        if (!split.line.isEmpty())
            lines.push_back({x, y + ascent, split.line});
        y += device.TextHeight() + 2;
        if ((at.yMax != -1 && y >= at.yMax) || (at.maxLines != -1 && lineNumber > at.maxLines) || lastLine)
            break;
        rest = split.rest.trimmed();
        firstLine = false;
    }
    return lines;
}

std::vector<DrawnLine> LaidOut(const RenderContext &context, const QFont &font, const QString &text,
                               const Layout &at, int &y, int deviceHeight = 1 << 20)
{
    TextRecorder recorder(deviceHeight);
    QPainter painter(&recorder);
    painter.setFont(font);
    RenderDevice device(context, painter);
    LayoutText(device, text, at.x1, y, at.xn, at.r1, at.rn, at.yMax, true, at.maxLines, false);
    painter.end();
    return recorder.Lines();
}

std::string Describe(const std::vector<DrawnLine> &lines)
{
    std::string out;
    for (const DrawnLine &line : lines)
        out += std::to_string(line.x) + "," + std::to_string(line.baseline) + " [" + line.text.toStdString() + "]\n";
    return out;
}

std::string Printable(const QString &text)
{
    std::string out;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += char(c.unicode());
        else
            out += "\\u" + QString::number(c.unicode(), 16).toStdString() + " ";
    }
    return out;
}

struct LineBreakingTest : testing::Test {
    Settings settings;
    RenderContext context = zvtest::TestContext(settings, {240, 320}, true);
    int LineHeight() { return RenderDevice(context, context.messageFont).TextHeight() + 2; }
};

}  // namespace

// Texts from Linux, backups and the network break lines with LF, the device's with CR,
// others with CR LF: each is one line break, in the chat, the message view and the rows.
TEST_F(LineBreakingTest, EveryKindOfLineBreakEndsALine)
{
    const struct { const char *name; const char *text; std::vector<const char *> lines; } cases[] = {
        {"line feeds", "Line one\nLine two\nLine three", {"Line one", "Line two", "Line three"}},
        {"carriage returns", "Line one\rLine two\rLine three", {"Line one", "Line two", "Line three"}},
        {"CR LF pairs", "Line one\r\nLine two\r\nLine three", {"Line one", "Line two", "Line three"}},
        {"mixed, with blanks around the breaks", "one  \n two\r\n\tthree \rfour", {"one", "two", "three", "four"}},
        {"empty lines between are skipped", "one\n\n\r\n\ntwo", {"one", "two"}},
        {"a break at the end adds nothing", "one\ntwo\r\n", {"one", "two"}},
        {"LF before a long word", "Hi\nabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
         {"Hi", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"}},
    };
    RenderDevice measuring(context, context.messageFont);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int y = 0;
        const QString text = QString::fromUtf8(c.text);
        const std::vector<DrawnLine> lines = LaidOut(context, context.messageFont, text, {6, 6, 1000, 1000, -1, -1}, y);
        QStringList texts;
        for (const DrawnLine &line : lines)
            texts << line.text;
        QStringList expected;
        for (const char *line : c.lines)
            expected << QString::fromUtf8(line);
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(y, int(expected.size()) * LineHeight());
        // The same cut one line at a time.
        const LineSplit split = SplitLine(measuring, text, 6, 1000);
        EXPECT_EQ(split.line, expected.front());
    }
    // A two-line row shows the first two lines only.
    int y = 0;
    const auto lines = LaidOut(context, context.messageFont, QStringLiteral("a\nb\nc"), {6, 6, 1000, 1000, -1, 2}, y);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, QStringLiteral("b"));
}

// The cuts come from running sums and a search; any difference from measuring every
// candidate would change an item's height or drop characters. Checked over texts of
// spaces, other white space, long words, line breaks, emoticon codes, surrogate pairs
// (whole and lone), and widths down to less than one character, in the program's fonts
// and in a font with kerning, whose widths do not add up.
TEST_F(LineBreakingTest, FastCutsEqualThePlainRule)
{
    const QString pieces[] = {
        QStringLiteral("a"), QStringLiteral("W"), QStringLiteral("i"), QStringLiteral(" "), QStringLiteral("  "),
        QStringLiteral("word"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"),
        QStringLiteral(":)"), QStringLiteral("lol"), QStringLiteral("(y)"), QStringLiteral("\U0001F600"),
        QStringLiteral("\u00e9"), QStringLiteral("\u4f60"), QStringLiteral("\u2003"), QStringLiteral("\u00a0"), QStringLiteral("AV"),
        QStringLiteral("www.example.com"), QString(QChar(0xD83D)), QString(QChar(0xDE00)),
        QStringLiteral("supercalifragilistic"),
    };
    QFont kerning = context.messageFont;
    kerning.setKerning(true);
    kerning.setStyleStrategy(QFont::PreferAntialias);
    // Every room from nothing to the whole text, so that each possible cut, inside a
    // surrogate pair too, is the one chosen once.
    for (const QString &text : {QStringLiteral("ab\U0001F600\U0001F600\U0001F600cd\U0001F600"),
                                QStringLiteral("\U0001F600x") + QChar(0xD83D) + QStringLiteral("y\U0001F600 z")}) {
        RenderDevice measuring(context, context.messageFont);
        for (int right = 9; right <= 10 + measuring.Width(text); ++right) {
            SCOPED_TRACE(Printable(text) + " right " + std::to_string(right));
            const LineSplit fast = SplitLine(measuring, text, 10, right);
            const LineSplit plain = PlainSplitLine(measuring, text, 10, right);
            EXPECT_EQ(fast.line, plain.line);
            EXPECT_EQ(fast.rest, plain.rest);
        }
    }
    std::mt19937 random(20261216);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const QFont &font : {context.messageFont, context.boldMessageFont, kerning}) {
        RenderDevice measuring(context, font);
        // Measuring every candidate in a kerning font is slow: fewer rounds there.
        const int rounds = measuring.WidthsAddUp() ? 300 : 40;
        for (int round = 0; round < rounds; ++round) {
            QString text;
            const int count = pick(0, 40);
            for (int i = 0; i < count; ++i)
                text += pieces[pick(0, int(std::size(pieces)) - 1)];
            if (round % 5 == 0)
                text = QString(pick(1, 120), QLatin1Char(round % 2 ? 'm' : ' ')) + text;
            const int x1 = pick(0, 3) == 0 ? pick(0, 400) : 6 + pick(0, 80);
            const int narrow = pick(0, 2);
            const int r1 = narrow == 0 ? pick(-2, 30) : narrow == 1 ? pick(20, 120) : pick(100, 400);
            const int rn = narrow == 0 ? pick(-2, 30) : pick(8, 300);
            const Layout at{x1, 6, r1, rn, pick(0, 5) == 0 ? pick(0, 200) : -1, pick(0, 4) == 0 ? pick(1, 3) : -1};
            SCOPED_TRACE(Printable(text) + " x1 " + std::to_string(x1) + " r1 " + std::to_string(r1) + " rn " +
                         std::to_string(rn));

            const LineSplit fast = SplitLine(measuring, text, x1, r1);
            const LineSplit plain = PlainSplitLine(measuring, text, x1, r1);
            EXPECT_EQ(fast.line, plain.line);
            EXPECT_EQ(fast.rest, plain.rest);

            int yFast = 0;
            int yPlain = 0;
            const std::vector<DrawnLine> drawn = LaidOut(context, font, text, at, yFast);
            const std::vector<DrawnLine> expected = PlainLayout(measuring, text, at, yPlain);
            EXPECT_EQ(yFast, yPlain);
            EXPECT_EQ(drawn, expected) << "drawn:\n" << Describe(drawn) << "expected:\n" << Describe(expected);
            if (HasFailure())
                return;
        }
    }
}

// Lines below or above the painted area are not drawn (a message of thousands of lines
// would otherwise draw them all), yet they still count for the height.
TEST_F(LineBreakingTest, LinesOutsideThePaintedAreaAreSkipped)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    int y = -100 * LineHeight();
    const std::vector<DrawnLine> lines =
        LaidOut(context, context.messageFont, text, {6, 6, 1000, 1000, -1, -1}, y, 10 * LineHeight());
    EXPECT_EQ(y, 100 * LineHeight());
    QStringList texts;
    for (const DrawnLine &line : lines)
        texts << line.text;
    for (int i = 100; i < 110; ++i)  // the ten lines inside the area
        EXPECT_TRUE(texts.contains(QStringLiteral("line %1").arg(i))) << i;
    EXPECT_LE(texts.size(), 14);  // and a margin of a line or two
}

// The column fit keeps the longest part that leaves room for "..." and the margin, also
// for a text far longer than any column.
TEST_F(LineBreakingTest, ColumnFitOfAVeryLongText)
{
    RenderDevice device(context, context.listFont);
    const QString text = QString(20000, QLatin1Char('x')) + QStringLiteral(" end");
    const QString fitted = FitColumnText(device, text, 100, 12);
    ASSERT_TRUE(fitted.endsWith(QStringLiteral("...")));
    const QString kept = fitted.chopped(3);
    EXPECT_LT(device.Width(kept) + device.Width(QStringLiteral("...")) + 12, 100);
    EXPECT_GE(device.Width(text.left(kept.size() + 1)) + device.Width(QStringLiteral("...")) + 12, 100);
}
