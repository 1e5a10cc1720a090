/*
 * Builds the program's four fonts from two pixel heights. Create asks DescribeFont for a bold and
 * a regular face at the title height, then a regular and a bold face at the message height; each
 * is antialiased, with no underline or strike-out.
 */
#include "shell/shellfonts.h"

#include "render/rendercontext.h"

#include <algorithm>

namespace zv {

QFont ShellFonts::DescribeFont(int height, bool bold, bool italic)
{
    InstallFontSubstitutions();  // the title strips are made before the drawing context
    QFont font(QStringLiteral("Segoe Condensed"));
    // setPixelSize takes only positive sizes, so a height of 0 or less becomes 1.
    font.setPixelSize(std::max(1, height));
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);  // 600 / 400
    font.setItalic(italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

ShellFonts ShellFonts::Create(int titleFontHeight, int messageFontHeight)
{
    return ShellFonts{DescribeFont(titleFontHeight, true, false),
                      DescribeFont(titleFontHeight, false, false),
                      DescribeFont(messageFontHeight, false, false),
                      DescribeFont(messageFontHeight, true, false)};
}

}  // namespace zv
