#pragma once
// The program's four fonts, made together and replaced together.
#include <QFont>

namespace zv {

struct ShellFonts {
    QFont titleFont;        // titles: title font height, weight 600
    QFont listFont;         // list rows: title font height, weight 400
    QFont messageFont;      // message text: FONTHGT, weight 400
    QFont boldMessageFont;  // message headers: FONTHGT, weight 600

    /// The four fonts for a title font height and FONTHGT (pixel heights; a height
    /// below 1 is taken as 1).
    static ShellFonts Create(int titleFontHeight, int messageFontHeight);
    /// "Segoe Condensed" at `height` pixels, weight 600 when bold else 400, italic or not.
    static QFont DescribeFont(int height, bool bold, bool italic);
};

}  // namespace zv
