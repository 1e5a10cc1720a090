#include "render/rendercontext.h"

#include "platform/core/screenclass.h"
#include "resources/bitmaps.h"

#include <QFontMetrics>
#include <algorithm>

namespace zv {

static const QString kProgramFace = QStringLiteral("Segoe Condensed");

void InstallFontSubstitutions()
{
    // The narrowest well-drawn condensed face the set-up installs comes first: with it the
    // list rows and conversation titles fit the 240-pixel screens ("Last Message: 12/16
    // 4:44p" is 145 pixels at the 20-pixel cell, against 157 in Roboto Condensed and 208
    // in DejaVu Sans Condensed), and it has a real bold for weight 600. The others stand
    // in on a machine without it. Adding a name again changes nothing.
    QFont::insertSubstitutions(kProgramFace, {QStringLiteral("PT Sans Narrow"), QStringLiteral("Roboto Condensed"),
                                              QStringLiteral("DejaVu Sans Condensed")});
}

// A font "height" is the height of its character cell (ascent + descent), as the
// device's fonts are sized; the pixel size asked of Qt is the em size, which is
// smaller. Take the largest em size whose cell still fits the height.
static QFont ProgramFont(int cellHeight, int weight)
{
    QFont font(kProgramFace);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // No kerning and no shaping, whole-pixel advances: a text is exactly as wide as its
    // characters' advances added up, both when it is measured and when it is drawn.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    int size = std::max(cellHeight, 1);
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--size);
    return font;
}

void MakeProgramFonts(RenderContext &context, int fontHeight)
{
    const bool large = LargeScreen(context.screen);
    const int titleHeight = large ? 26 : 20;
    if (fontHeight <= 0)
        fontHeight = large ? 26 : 20;
    context.titleFont = ProgramFont(titleHeight, 600);
    context.listFont = ProgramFont(titleHeight, 400);
    context.messageFont = ProgramFont(fontHeight, 400);
    context.boldMessageFont = ProgramFont(fontHeight, 600);
}

RenderContext MakeRenderContext(const Settings &settings, QSize screen)
{
    InstallFontSubstitutions();
    RenderContext context;
    context.settings = &settings;
    context.screen = screen;
    MakeProgramFonts(context, static_cast<int>(settings.fontHeight));
    context.defaultPicture = LoadTransparentBitmap(105);
    switch (ClassifyScreen(screen)) {
    case ScreenClass::Small: context.iconList = LoadIconStrip(107, {8, 8}); break;
    case ScreenClass::Medium: context.iconList = LoadIconStrip(108, {16, 16}); break;
    case ScreenClass::Large: context.iconList = LoadIconStrip(109, {22, 22}); break;
    }
    context.emoticonList = LoadIconStrip(115, {16, 16});
    context.statusIcons = LoadIconStrip(111, {20, 20});
    context.largeStatusIcons = LoadIconStrip(112, {30, 30});
    return context;
}

}  // namespace zv
