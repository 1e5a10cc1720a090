#pragma once
// The program's fonts: one factory for the lists, the compose boxes, the title strip
// and every drawing operation. A font "height" is the height of its character cell
// (ascent + descent), as the device sizes its fonts; the size asked of Qt is the
// largest em size whose cell still fits, so a text never outgrows the line it was
// given.
#include <QFont>

namespace zv {

/// The face the program asks for; InstallFontSubstitutions maps it to an installed one.
inline constexpr char kProgramFace[] = "Segoe Condensed";

/// The smallest cell height a line may shrink to so that it fits its row (a smaller text
/// would no longer be readable on the device).
inline constexpr int kSmallestFittedFontHeight = 11;

/// Maps the face the program asks for, "Segoe Condensed", to PT Sans Narrow, else Roboto
/// Condensed, else DejaVu Sans Condensed (the first one installed is used). Safe to call
/// more than once; DescribeFont calls it before it measures a font.
void InstallFontSubstitutions();

/// "Segoe Condensed" whose character cell is at most `height` pixels (a height below 1
/// is taken as 1), weight 600 when bold else 400, italic or not; no kerning and no
/// shaping, so a text is as wide as its characters' advances added up.
QFont DescribeFont(int height, bool bold, bool italic);

/// The four fonts, made together and replaced together.
struct ProgramFonts {
    QFont titleFont;            // titles: title font height, weight 600
    QFont listFont;             // list rows: title font height, weight 400
    QFont messageFont;          // message text: FONTHGT, weight 400
    QFont boldMessageFont;      // message headers: FONTHGT, weight 600
    int titleFontHeight = 0;    // the cell height asked for titleFont and listFont
    int messageFontHeight = 0;  // the cell height asked for the message fonts

    /// The four fonts for a title font height and FONTHGT (cell heights in pixels).
    static ProgramFonts Create(int titleFontHeight, int messageFontHeight);
};

}  // namespace zv
