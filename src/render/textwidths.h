#pragma once
// Widths of the pieces of one text in a device's current font, from one pass over its
// characters. In the program's fonts a text is exactly as wide as its characters'
// advances added up, so the width of any piece is a difference of running sums and the
// longest piece that fits is found by halving, where measuring every candidate again
// would cost time that grows with the cube of a long message's length. In a font whose
// widths do not add up every answer is measured directly, with the same results.
//
// With pictures on, a word that is drawn as an emoticon (a code, not a link, between
// spaces or line breaks) is as wide as the picture's advance, not as its characters: a
// line that ends in a picture then never runs past its right limit. A piece that cuts
// into such a word counts the cut part by its characters (at most the advance).
#include <QString>
#include <QStringView>
#include <vector>

namespace zv {

class RenderDevice;

class TextWidths {
public:
    /// Takes the advances of `text` in `device`'s current font; with `pictures`, emoticon
    /// codes count with the picture's advance (EmoticonAdvance). `text` must outlive this
    /// object and stay unchanged; so must the device's font while this object is used.
    TextWidths(RenderDevice &device, QStringView text, bool pictures = false);

    /// The text's length in UTF-16 units.
    qsizetype Size() const { return m_text.size(); }
    /// Width of the units [begin, end), exactly as the device measures that piece on its
    /// own (a surrogate pair cut at either end counts as the lone half it keeps); 0 when
    /// end <= begin. Positions must lie within 0..Size().
    int Width(qsizetype begin, qsizetype end) const;
    /// The largest end in [lo, hi] for which Width(begin, end) <= room; lo - 1 when none
    /// fits or hi < lo.
    qsizetype LongestFit(qsizetype begin, qsizetype lo, qsizetype hi, int room) const;
    /// True when widths add up and never shrink as a piece grows, so that a search may
    /// skip candidates.
    bool Monotone() const { return m_monotone; }

private:
    bool InsidePair(qsizetype position) const;  // units position-1, position are one surrogate pair
    // Width of [begin, end) without the lone high surrogate counted when `end` cuts a
    // pair: never shrinks as end grows.
    long long Complete(qsizetype begin, qsizetype end) const;

    // A word drawn as a picture: [begin, end) and what the picture adds to its text width.
    struct PictureWord {
        qsizetype begin;
        qsizetype end;
        int extra;
    };
    void FindPictureWords();
    void CountPicturesInSums();

    RenderDevice &m_device;
    QStringView m_text;
    bool m_monotone = false;
    std::vector<long long> m_sums;  // width of the whole characters before each position
    std::vector<PictureWord> m_pictures;  // with pictures on: the codes, in text order
};

}  // namespace zv
