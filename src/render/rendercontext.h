#pragma once
// Everything the drawing operations read besides their arguments: the settings, the
// screen size (which picks the screen class), the four program fonts and the
// pictures. The shell makes one at start-up and refreshes it when the fonts, the
// screen or the pictures change; tests make their own. Nothing here is global.
#include "settings/settings.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <functional>

namespace zv {

struct RenderContext {
    const Settings *settings = nullptr;  // theme, FONTHGT, NODATE, EMOTICONS, ONELINE; never null in use
    QSize screen{240, 320};              // screen size in pixels; picks Small/Medium/Large
    QFont titleFont;                     // bold title font (weight 600)
    QFont listFont;                      // second lines of list rows (weight 400)
    QFont messageFont;                   // message text, FONTHGT pixels
    QFont boldMessageFont;               // headers of unread messages
    std::function<QPixmap(int)> contactPicture;  // the contact's picture; a null pixmap for none
    QPixmap defaultPicture;              // bitmap 105, for contacts without a picture
    QList<QPixmap> iconList;             // number type icons at the screen's size (107/108/109)
    QList<QPixmap> emoticonList;         // the 16 frames of bitmap 115
    QList<QPixmap> statusIcons;          // the three 20 x 20 frames of bitmap 111
    QList<QPixmap> largeStatusIcons;     // the three 30 x 30 frames of bitmap 112

    const Settings &S() const { return *settings; }
    const ColorTheme &Theme() const { return settings->theme; }
};

/// Maps the face the program asks for, "Segoe Condensed", to PT Sans Narrow, else Roboto
/// Condensed, else DejaVu Sans Condensed (the first one installed is used). Safe to call
/// more than once; call before the first font is made.
void InstallFontSubstitutions();
/// The four program fonts for the screen: title and list fonts 20 pixels high (26 on a
/// large screen), message fonts `fontHeight` pixels; a non-positive height takes the
/// screen's default. A height is the character cell (ascent + descent), never exceeded.
void MakeProgramFonts(RenderContext &context, int fontHeight);
/// A context for `settings` at `screen`: fonts made, bitmaps 105, 107-109, 111, 112 and
/// 115 loaded (a missing bitmap leaves its list empty, which draws nothing); no contact pictures.
RenderContext MakeRenderContext(const Settings &settings, QSize screen);

}  // namespace zv
