#pragma once
// Everything the drawing operations read besides their arguments: the settings, the
// screen size with its layout metrics, the four program fonts and the pictures. The shell makes one at start-up and refreshes it when the fonts, the
// screen or the pictures change; tests make their own. Nothing here is global.
#include "layout/layoutmetrics.h"
#include "render/programfonts.h"
#include "settings/settings.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <functional>

namespace zv {

struct RenderContext {
    const Settings *settings = nullptr;  // theme, FONTHGT, NODATE, EMOTICONS, ONELINE; never null in use
    QSize screen = kDefaultScreenSize;   // screen size in pixels; picks Small/Medium/Large
    LayoutMetrics metrics;               // the sizes for that screen (LayoutMetrics::ForScreen)
    QFont titleFont;                     // bold title font (weight 600)
    QFont listFont;                      // second lines of list rows (weight 400)
    QFont messageFont;                   // message text, FONTHGT pixels
    QFont boldMessageFont;               // headers of unread messages
    std::function<QPixmap(int)> contactPicture;  // the contact's picture; a null pixmap for none
    QPixmap defaultPicture;              // bitmap 105, for contacts without a picture (shared, see below)
    QList<QPixmap> iconList;             // number type icons at the screen's size (shared)
    QList<QPixmap> emoticonList;         // the 16 emoticon faces at the screen's size (shared)
    QList<QPixmap> statusIcons;          // the three 20 x 20 frames of bitmap 111
    QList<QPixmap> largeStatusIcons;     // the three 30 x 30 frames of bitmap 112

    const Settings &S() const { return *settings; }
    const ColorTheme &Theme() const { return settings->theme; }
};

/// The four program fonts (ProgramFonts::Create) for the context's screen: title and
/// list fonts of the metrics' title font height, message fonts `fontHeight` pixels; a
/// non-positive height takes the screen's default.
void MakeProgramFonts(RenderContext &context, int fontHeight);
/// A context for `settings` at `screen`: metrics and fonts made, the status icons
/// (bitmaps 111 and 112) loaded; a missing bitmap leaves its list empty, which draws
/// nothing. The shared icons (default picture, number types, emoticons) are loaded once
/// with the contacts connection and handed in with UseSharedIcons; no contact pictures.
RenderContext MakeRenderContext(const Settings &settings, QSize screen);
/// Draws with the shared icon lists: the default contact picture, the number-type icons
/// and the emoticons (implicitly shared pixmaps, not copies). Empty ones draw nothing.
void UseSharedIcons(RenderContext &context, const QPixmap &defaultPicture, const QList<QPixmap> &numberTypeIcons,
                    const QList<QPixmap> &emoticonIcons);

}  // namespace zv
