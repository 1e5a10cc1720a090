#include "render/programfonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace zv {

void InstallFontSubstitutions()
{
    // The narrowest well-drawn condensed face the set-up installs comes first: with it the
    // list rows and conversation titles fit the 240-pixel screens ("Last Message: 12/16
    // 4:44p" is 145 pixels at the 20-pixel cell, against 157 in Roboto Condensed and 208
    // in DejaVu Sans Condensed), and it has a real bold for weight 600. The others stand
    // in on a machine without it. Adding a name again changes nothing.
    QFont::insertSubstitutions(QString::fromLatin1(kProgramFace),
                               {QStringLiteral("PT Sans Narrow"), QStringLiteral("Roboto Condensed"),
                                QStringLiteral("DejaVu Sans Condensed")});
}

QFont DescribeFont(int height, bool bold, bool italic)
{
    // Measured below, so the face must be mapped before the first font is looked up.
    static const bool substituted = (InstallFontSubstitutions(), true);
    (void)substituted;
    const int cellHeight = std::max(height, 1);
    QFont font(QString::fromLatin1(kProgramFace));
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);  // 600 / 400
    font.setItalic(italic);
    // No kerning and no shaping, whole-pixel advances: a text is exactly as wide as its
    // characters' advances added up, both when it is measured and when it is drawn.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    int size = cellHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--size);
    return font;
}

ProgramFonts ProgramFonts::Create(int titleFontHeight, int messageFontHeight)
{
    ProgramFonts fonts;
    fonts.titleFont = DescribeFont(titleFontHeight, true, false);
    fonts.listFont = DescribeFont(titleFontHeight, false, false);
    fonts.messageFont = DescribeFont(messageFontHeight, false, false);
    fonts.boldMessageFont = DescribeFont(messageFontHeight, true, false);
    fonts.titleFontHeight = titleFontHeight;
    fonts.messageFontHeight = messageFontHeight;
    return fonts;
}

}  // namespace zv
