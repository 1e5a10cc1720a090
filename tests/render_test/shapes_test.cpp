// Item shapes by BORDER and SELSTYLE, read back from the pixels of a drawn row: these
// are what the user sees of selection and theme in every list.
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/listrow.h"
#include "render/rendercontext.h"
#include "renderfixture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zv;
using zvtest::PixelRef;

namespace {

// No shape draws this colour, so any pixel still holding it was left untouched. kFill and kEdge
// are the fill and edge colours passed to DrawItemBackground.
constexpr ColorRef kCallerBackground = 0x123456;
constexpr ColorRef kFill = 0x30C0F0;
constexpr ColorRef kEdge = 0x608090;

// A 100 x 30 row, pre-filled with the caller's background, with the item drawn over it.
QImage DrawRow(uint32_t border, uint32_t selStyle, bool selected, ColorRef selection = 0xC0FFC0)
{
    // Only border, selStyle and selectionColor are set; the rest of ColorTheme keeps its defaults.
    // The item covers the whole 100 x 30 image.
    QImage image(100, 30, QImage::Format_RGB32);
    image.fill(ToQColor(kCallerBackground));
    ColorTheme theme;
    theme.border = border;
    theme.selStyle = selStyle;
    theme.selectionColor = selection;
    QPainter painter(&image);
    DrawItemBackground(painter, theme, kEdge, kFill, {0, 0, 100, 30}, selected);
    return image;
}

// Lists every pixel that differs from the caller's background, in row-major order, so two lists
// are equal only when exactly the same pixels were drawn.
QList<QPoint> Touched(const QImage &image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelRef(image, x, y) != kCallerBackground)
                points.append({x, y});
    return points;
}

// One expected colour at one pixel.
struct Probe {
    int x, y;
    ColorRef color;
};

}  // namespace

TEST(ItemBackground, ShapesByBorderAndSelectionStyle)
{
    // The outline is the edge colour made 30 darker, while the circuit shape draws its edge in
    // kEdge itself.
    const ColorRef outline = ShadeDarker(kEdge, 30);
    const ColorRef sel = 0xC0FFC0;
    // Inset rectangle I = (2, 1, 97, 29); its outline covers columns 2..97 and rows 1..29.
    const struct { const char *name; uint32_t border, selStyle; bool selected; std::vector<Probe> probes; } cases[] = {
        {"border 0 unselected leaves the caller's background", 0, 2, false,
         {{0, 0, kCallerBackground}, {50, 15, kCallerBackground}, {99, 29, kCallerBackground}}},
        {"rectangle: fill inside an outline one pixel in", 2, 2, false,
         {{1, 1, kCallerBackground}, {2, 1, outline}, {97, 1, outline}, {97, 29, outline}, {2, 29, outline},
          {3, 2, kFill}, {96, 28, kFill}, {98, 15, kCallerBackground}, {50, 0, kCallerBackground}}},
        {"selection style 0 fills the inset with the fill colour", 2, 0, true,
         {{2, 1, outline}, {3, 2, kFill}, {50, 28, kFill}, {1, 15, kCallerBackground}}},
        {"selection style 1 draws an inner CLRSEL outline, no fill", 0, 1, true,
         {{3, 2, sel}, {95, 2, sel}, {95, 27, sel}, {3, 27, sel}, {10, 10, kCallerBackground}, {2, 1, outline}}},
        {"selection style 2: upper half CLRSEL, lower half darker by 15", 2, 2, true,
         {{5, 14, sel}, {5, 15, ShadeDarker(sel, 15)}, {96, 28, ShadeDarker(sel, 15)}, {2, 1, outline}}},
        {"selection style 3: CLRSEL with a light top and a dark bottom strip", 2, 3, true,
         {{3, 5, sel}, {50, 11, sel}, {50, 3, MakeColorRef(0xC0 + 50 - 5, 255, 0xC0 + 50 - 5)},
          {50, 25, ShadeDarker(sel, 13)}, {50, 26, ShadeDarker(sel, 25)}, {96, 25, sel}, {2, 1, outline}}},
        {"unknown selection style draws only the outline", 0, 9, true,
         {{2, 1, outline}, {10, 10, kCallerBackground}}},
        {"unknown border draws nothing", 7, 2, true, {{2, 1, kCallerBackground}, {10, 10, kCallerBackground}}},
        {"circuit: square top corners, cut lower corners", 1, 2, false,
         {{2, 1, kEdge}, {98, 1, kEdge}, {50, 1, kEdge}, {50, 15, kFill}, {1, 1, kCallerBackground},
          {99, 15, kCallerBackground}, {97, 28, kCallerBackground}, {3, 28, kCallerBackground}, {50, 29, kEdge}}},
    };
    // Each case draws a fresh row, and the nested traces name the case and the pixel of any
    // failing probe.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DrawRow(c.border, c.selStyle, c.selected);
        for (const Probe &p : c.probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
            EXPECT_EQ(PixelRef(image, p.x, p.y), p.color);
        }
    }
}

TEST(ItemBackground, CircuitIsTheSameShapeSelectedOrNot)
{
    // Only the colours differ between a selected and an unselected circuit row.
    EXPECT_EQ(Touched(DrawRow(1, 2, false)), Touched(DrawRow(1, 2, true)));
    // The circuit outline is also the same across selection styles 3 and 0.
    EXPECT_EQ(Touched(DrawRow(1, 3, true)), Touched(DrawRow(1, 0, false)));
}

TEST(ItemBackground, RowBackgroundAlternatesColours)
{
    ColorTheme theme;  // BORDER 2
    QImage image(100, 30, QImage::Format_RGB32);
    image.fill(ToQColor(kCallerBackground));
    QPainter painter(&image);
    // Passing true selects the alternate colours: an altBackColor fill, an edge 63 darker, and an
    // outline a further 30 darker, as DrawItemBackground draws a border-2 row.
    DrawRowBackground(painter, theme, {0, 0, 100, 30}, true);
    EXPECT_EQ(PixelRef(image, 10, 10), theme.altBackColor);
    EXPECT_EQ(PixelRef(image, 2, 1), ShadeDarker(ShadeDarker(theme.altBackColor, 63), 30));
    DrawRowBackground(painter, theme, {0, 0, 100, 30}, false);
    EXPECT_EQ(PixelRef(image, 10, 10), theme.backColor);
    EXPECT_EQ(PixelRef(image, 2, 1), ShadeDarker(ShadeDarker(theme.backColor, 40), 30));
    // With border 0 nothing is drawn, so the cleared image keeps the caller's background.
    image.fill(ToQColor(kCallerBackground));
    theme.border = 0;
    DrawRowBackground(painter, theme, {0, 0, 100, 30}, true);
    EXPECT_EQ(PixelRef(image, 10, 10), kCallerBackground);
}

TEST(ItemBackground, GradientRowsAndEdges)
{
    QImage image(10, 12, QImage::Format_RGB32);
    image.fill(ToQColor(kCallerBackground));
    QPainter painter(&image);
    // The value at row y is y * 25.5 truncated, so row 8 gets 8 * 25.5 = 204 and row 5 gets 127.5,
    // truncated to 0x7F.
    FillVerticalGradient(painter, 0, 0, 10, 10, 0x000000, 0xFFFFFF);  // step -25.5 per row
    EXPECT_EQ(PixelRef(image, 0, 0), kCallerBackground);   // row top untouched
    EXPECT_EQ(PixelRef(image, 3, 1), 0x191919u);           // 25.5 truncated
    EXPECT_EQ(PixelRef(image, 3, 8), 0xCCCCCCu);           // 204
    EXPECT_EQ(PixelRef(image, 3, 9), kCallerBackground);   // row bottom - 1 untouched
    EXPECT_EQ(PixelRef(image, 9, 5), 0x7F7F7Fu);           // right - 1 drawn
    image.fill(ToQColor(kCallerBackground));
    // A height of 0, 1 or 2 leaves no rows between the skipped top and bottom rows, so rows 0 and
    // 1 stay untouched.
    for (int height : {0, 1, 2}) {
        SCOPED_TRACE(height);
        FillVerticalGradient(painter, 0, 0, 10, height, 0x000000, 0xFFFFFF);
        EXPECT_EQ(PixelRef(image, 5, 0), kCallerBackground);
        EXPECT_EQ(PixelRef(image, 5, 1), kCallerBackground);
    }
}

TEST(ItemBackground, OutlineAndEngravedLineCoverExactPixels)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(ToQColor(kCallerBackground));
    QPainter painter(&image);
    // The right and bottom edges are inclusive. Rows 3 and 8 span columns 2 to 10 (9 pixels each),
    // and columns 2 and 10 add rows 4 to 7 (4 pixels each), for 26 pixels in all with nothing
    // inside.
    DrawRectOutline(painter, {2, 3, 10, 8}, 0x0000FF, false);
    EXPECT_EQ(PixelRef(image, 2, 3), 0x0000FFu);
    EXPECT_EQ(PixelRef(image, 10, 3), 0x0000FFu);  // right edge column included
    EXPECT_EQ(PixelRef(image, 10, 8), 0x0000FFu);  // bottom-right corner included
    EXPECT_EQ(PixelRef(image, 11, 8), kCallerBackground);
    EXPECT_EQ(PixelRef(image, 5, 5), kCallerBackground);
    EXPECT_EQ(Touched(image).size(), 2 * 9 + 2 * 4);

    image.fill(ToQColor(kCallerBackground));
    // Three rows centred on y 10 for x 0 to 14: 0xCCCCCC above, the given colour on y 10, and
    // 0x4C4C4C below. Each outer row differs from 0x8C by 0x40 per channel.
    DrawEngravedLine(painter, 0, 15, 10, 0x8C8C8C);
    EXPECT_EQ(PixelRef(image, 0, 9), 0xCCCCCCu);
    EXPECT_EQ(PixelRef(image, 14, 10), 0x8C8C8Cu);
    EXPECT_EQ(PixelRef(image, 7, 11), 0x4C4C4Cu);
    EXPECT_EQ(PixelRef(image, 15, 10), kCallerBackground);  // end point excluded
}

TEST(ListRow, ShortenedColumnTextIsLeftAligned)
{
    Settings settings;
    settings.theme.border = 0;
    const RenderContext context = zvtest::TestContext(settings, {240, 320});
    // Scans columns 100 to 239, each from top to bottom, and returns the first x holding anything
    // but the theme background, or -1 if there is none.
    const auto firstInk = [&](const QString &text) {
        QImage image(240, 26, QImage::Format_RGB32);
        QPainter painter(&image);
        ListRowRequest row;
        row.rect = QRect(0, 0, 240, 26);
        row.firstColumnWidth = 100;
        row.labelRect = ListRowLabelRect(row.rect, 100, false, 0);
        // One right-aligned column, 100 wide, following the 100-wide first column.
        row.columns.append({100, Qt::AlignRight, text});
        DrawListRow(painter, context, row);
        painter.end();
        for (int x = 100; x < 240; ++x)
            for (int y = 0; y < 26; ++y)
                if (PixelRef(image, x, y) != settings.theme.backColor)
                    return x;
        return -1;
    };
    const int shortText = firstInk(QStringLiteral("12"));
    const int longText = firstInk(QStringLiteral("a rather long column text that cannot fit at all"));
    EXPECT_GT(shortText, 150);                 // right-aligned in 100..200
    EXPECT_GE(longText, 106);                  // shortened: from the span's left + 6
    EXPECT_LT(longText, 112);
}

TEST(ListRow, PickerCellShowsTheCodeAsItsPictureCentred)
{
    // The picker shows pictures even with EMOTICONS off, centred in the cell, at the
    // screen's artwork size; a selected cell gets the selection shape around it.
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        Settings settings;
        settings.emoticons = 0;
        settings.theme.border = 0;
        const RenderContext context = zvtest::TestContext(settings, screen);
        // The test expects sixteen emoticon pictures, with entry 12 being the one drawn for the
        // "(y)" code.
        ASSERT_EQ(context.emoticonList.size(), 16);
        const QImage expected = context.emoticonList.at(12).toImage();
        const int side = expected.height();
        // The artwork is 32 pixels square at a width of 480 or more, and 16 pixels otherwise.
        EXPECT_EQ(side, screen.width() >= 480 ? 32 : 16);
        for (const bool selected : {false, true}) {
            QImage image(60, 50, QImage::Format_RGB32);
            QPainter painter(&image);
            DrawPickerCell(painter, context, QRect(0, 0, 60, 50), selected, QStringLiteral("(y)"));
            painter.end();
            // The picture is centred: for 16-pixel artwork, (60 - 16) / 2 = 22 and (50 - 16) / 2 =
            // 17.
            const int left = (60 - side) / 2;
            const int top = (50 - side) / 2;
            int differing = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (qAlpha(expected.pixel(x, y)) == 255 && image.pixel(left + x, top + y) != expected.pixel(x, y))
                        ++differing;
            EXPECT_EQ(differing, 0);
            // Pixel (4, 10) lies outside the picture. It shows the selection colour on a selected
            // cell and the theme background otherwise.
            EXPECT_EQ(PixelRef(image, 4, 10), selected ? settings.theme.selectionColor : settings.theme.backColor);
        }
    }
}
