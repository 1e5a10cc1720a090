/*
 * Builds the RenderContext that drawing reads and fills in its shared parts. MakeRenderContext
 * sets the settings, the screen and the metrics, then the fonts through MakeProgramFonts, then the
 * two status icon strips. UseSharedIcons adds the shared pictures afterwards. The context only
 * points at the settings, so they must outlive it.
 */
#include "render/rendercontext.h"

#include "render/programfonts.h"
#include "resources/bitmaps.h"

namespace zv {

void MakeProgramFonts(RenderContext &context, int fontHeight)
{
    // A height of 0 or less takes the screen's default from the metrics, so the metrics must
    // already be set.
    if (fontHeight <= 0)
        fontHeight = context.metrics.fontHeightDefault;
    const ProgramFonts fonts = ProgramFonts::Create(context.metrics.titleFontHeight, fontHeight);
    context.titleFont = fonts.titleFont;
    context.listFont = fonts.listFont;
    context.messageFont = fonts.messageFont;
    context.boldMessageFont = fonts.boldMessageFont;
}

RenderContext MakeRenderContext(const Settings &settings, QSize screen)
{
    RenderContext context;
    context.settings = &settings;
    context.screen = screen;
    // Metrics come before fonts, because MakeProgramFonts reads their title and default font
    // heights.
    context.metrics = LayoutMetrics::ForScreen(screen);
    MakeProgramFonts(context, static_cast<int>(settings.fontHeight));
    context.statusIcons = LoadIconStrip(111, {20, 20});
    context.largeStatusIcons = LoadIconStrip(112, {30, 30});
    return context;
}

void UseSharedIcons(RenderContext &context, const QPixmap &defaultPicture, const QList<QPixmap> &numberTypeIcons,
                    const QList<QPixmap> &emoticonIcons)
{
    context.defaultPicture = defaultPicture;
    context.iconList = numberTypeIcons;
    context.emoticonList = emoticonIcons;
}

}  // namespace zv
