#pragma once
// The generator of the program's own artwork. Each area draws its bitmaps into the
// writer, which saves them as NNN.png (magenta 0xFF00FF for transparent).
#include <QImage>
#include <QString>

namespace zvart {

class ArtworkWriter {
public:
    explicit ArtworkWriter(QString folder) : m_folder(std::move(folder)) {}
    /// An image of the size filled with magenta, ready to be drawn on.
    static QImage Blank(int width, int height);
    /// A transparent canvas to draw on smoothly (antialiased).
    static QImage Canvas(int width, int height);
    /// The canvas on magenta with a hard edge: pixels at least `minAlpha` opaque are
    /// kept (their partly covered edge blended onto white), the rest become magenta,
    /// so no pink fringe shows once magenta is made transparent.
    static QImage OnMagenta(const QImage &canvas, int minAlpha = 100);
    /// Saves the image as <id>.png; false (with a message on stderr) when it fails.
    bool Save(int id, const QImage &image);
    /// Number of bitmaps saved so far.
    int Count() const { return m_count; }

private:
    QString m_folder;
    int m_count = 0;
};

/// Program icon 103, loading pictures 113 and 114, indicator 123, chooser icons 120 and 124, options icons.
void DrawShellArtwork(ArtworkWriter &out);
/// Default contact picture 105, the number type icons 107-109 and the contact chooser icons 161, 312 and 127.
void DrawContactArtwork(ArtworkWriter &out);
/// Status icons 111 and 112 and the emoticon strips 115 and 119.
void DrawRenderArtwork(ArtworkWriter &out);
/// The associated items' header picture 121 and list icons 122, and at 2x 125 and 126.
void DrawLinkArtwork(ArtworkWriter &out);

/// The program's icon at `size` pixels on a transparent background (the desktop's icon).
QImage ProgramIconImage(int size);
/// The desktop icons: FOLDER/NxN/apps/zorvanetext.png in the hicolor theme's sizes.
/// False when a file could not be written.
bool DrawDesktopIcons(const QString &folder);
/// The Options screen's icon lists 116 and 117 and its header picture 118.
void DrawOptionsArtwork(ArtworkWriter &out);

}  // namespace zvart
