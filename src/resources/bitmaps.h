#pragma once
// Bitmap resources: PNG files named by their resource number, magenta (0xFF00FF)
// standing for transparent.
#include <QImage>
#include <QPixmap>

namespace zv {

// Bitmap resource numbers.
inline constexpr int IDB_PROGRAM_ICON = 103;       // the program's icon (window, About box)
inline constexpr int IDB_DEFAULT_CONTACT = 105;    // default contact picture
inline constexpr int IDB_NUMBER_TYPES_8 = 107;     // number-type icons, small screens
inline constexpr int IDB_NUMBER_TYPES_16 = 108;    // number-type icons, medium screens
inline constexpr int IDB_NUMBER_TYPES_22 = 109;    // number-type icons, large screens
inline constexpr int IDB_STATUS_ICONS = 111;       // three 20 x 20 message status icons
inline constexpr int IDB_STATUS_ICONS_LARGE = 112; // the same, 30 x 30 for large screens
inline constexpr int IDB_LOADING = 113;            // the loading picture, 125 x 125
inline constexpr int IDB_LOADING_LARGE = 114;      // the loading picture, 250 x 250
inline constexpr int IDB_EMOTICONS = 115;          // sixteen 16 x 16 emoticon faces
inline constexpr int IDB_EMOTICONS_LARGE = 119;    // the same faces, 32 x 32 for large screens
inline constexpr int IDB_MAIL_CHOOSER = 120;       // the e-mail chooser's two 18 x 20 icons
inline constexpr int IDB_ASSOCIATED_HEADER = 121; // the associated items' header picture, 27 x 14
inline constexpr int IDB_ASSOCIATED_ICONS = 122;  // 16 x 16 list icons: 10 phone, 11 e-mail, 12 web
inline constexpr int IDB_MAIL_CHOOSER_LARGE = 124;      // the same, 36 x 40 for large screens
inline constexpr int IDB_ASSOCIATED_HEADER_LARGE = 125; // the same, 54 x 28 for large screens
inline constexpr int IDB_ASSOCIATED_ICONS_LARGE = 126;  // the same, 32 x 32 for large screens
inline constexpr int IDB_LOAD_INDICATOR = 123;     // the two 66 x 14 frames of the load indicator
inline constexpr int IDB_CONTACT_ICONS_LARGE = 161; // contact chooser icons, 22 x 22 (frame 1: a contact)
inline constexpr int IDB_CONTACT_ICONS_SMALL = 312; // the same, 16 x 16 for small screens
inline constexpr int IDB_CONTACT_ICONS_2X = 127;    // the same, 44 x 44 for large screens
inline constexpr int IDB_OPTION_ICONS = 116;       // the Options list's 29 icons, 12 x 12
inline constexpr int IDB_OPTION_ICONS_LARGE = 117; // the same, 23 x 23 for large screens
inline constexpr int IDB_OPTIONS_HEADER = 118;     // the Options screen's header picture, 22 x 22

/// The bitmap as stored (magenta still opaque); a null image when there is none.
QImage LoadBitmapResource(int id);
/// The bitmap with magenta pixels made transparent; a null pixmap when there is none.
QPixmap LoadTransparentBitmap(int id);
/// Cuts a strip of equally wide icons into `count` icons of `size` (magenta transparent).
QList<QPixmap> LoadIconStrip(int id, QSize size);

}  // namespace zv
