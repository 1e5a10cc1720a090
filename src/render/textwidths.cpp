#include "render/textwidths.h"

#include "render/emoticons.h"
#include "render/renderdevice.h"

#include <algorithm>

namespace zv {

TextWidths::TextWidths(RenderDevice &device, QStringView text, bool pictures) : m_device(device), m_text(text)
{
    if (pictures)
        FindPictureWords();
    if (!device.WidthsAddUp())
        return;
    // One pass: the running sum before every position. A position inside a surrogate
    // pair gets the sum before the pair, as the pair is not whole there.
    const qsizetype size = text.size();
    m_sums.assign(size + 1, 0);
    long long sum = 0;
    bool neverNegative = true;
    for (qsizetype i = 0; i < size;) {
        m_sums[i] = sum;
        qsizetype length = 1;
        if (InsidePair(i + 1)) {
            length = 2;
            m_sums[i + 1] = sum;
            // A cut inside the pair measures a lone half; it must not be negative either.
            neverNegative = neverNegative && device.Width(text.mid(i, 1)) >= 0 && device.Width(text.mid(i + 1, 1)) >= 0;
        }
        const int advance = device.Width(text.mid(i, length));
        neverNegative = neverNegative && advance >= 0;
        sum += advance;
        i += length;
    }
    m_sums[size] = sum;
    m_monotone = neverNegative;
    CountPicturesInSums();
}

// Words end at spaces and line breaks, as the line drawer and the line breaking see them.
static bool EndsWord(QChar c) { return c == QLatin1Char(' ') || c == QChar(13) || c == QChar(10); }

void TextWidths::FindPictureWords()
{
    const int advance = EmoticonAdvance(m_device);
    const qsizetype size = m_text.size();
    for (qsizetype begin = 0; begin < size;) {
        if (EndsWord(m_text.at(begin))) {
            ++begin;
            continue;
        }
        qsizetype end = begin;
        while (end < size && !EndsWord(m_text.at(end)))
            ++end;
        const QString word = m_text.mid(begin, end - begin).toString();
        if (IsDrawnAsPicture(word))
            m_pictures.push_back({begin, end, advance - m_device.Width(word)});
        begin = end;
    }
}

void TextWidths::CountPicturesInSums()
{
    if (m_pictures.empty())
        return;
    // Inside a code the running sum grows as its characters do but stops at the
    // picture's advance; after it everything moves by what the picture adds.
    const std::vector<long long> text = m_sums;
    long long shift = 0;
    std::size_t next = 0;
    for (qsizetype i = 1; i < qsizetype(text.size()); ++i) {
        if (next < m_pictures.size() && i > m_pictures[next].begin && i <= m_pictures[next].end) {
            const PictureWord &word = m_pictures[next];
            const long long start = text[word.begin];
            const long long advance = text[word.end] - start + word.extra;
            m_sums[i] = start + shift + (i == word.end ? advance : std::min(text[i] - start, advance));
            if (i == word.end) {
                shift += word.extra;
                ++next;
            }
            continue;
        }
        m_sums[i] = text[i] + shift;
    }
}

bool TextWidths::InsidePair(qsizetype position) const
{
    return position > 0 && position < m_text.size() && m_text.at(position - 1).isHighSurrogate() &&
           m_text.at(position).isLowSurrogate();
}

long long TextWidths::Complete(qsizetype begin, qsizetype end) const
{
    if (end <= begin)
        return 0;
    long long width = m_sums[end] - m_sums[begin];
    if (InsidePair(begin)) {
        // The piece starts with the pair's second half alone: the running sums hold the
        // whole pair, which this piece does not.
        width += m_device.Width(m_text.mid(begin, 1)) - m_device.Width(m_text.mid(begin - 1, 2));
    }
    return width;
}

int TextWidths::Width(qsizetype begin, qsizetype end) const
{
    if (end <= begin)
        return 0;
    if (m_sums.empty()) {
        long long width = m_device.Width(m_text.mid(begin, end - begin));
        for (const PictureWord &word : m_pictures) {
            if (word.begin >= begin && word.end <= end)
                width += word.extra;
        }
        return static_cast<int>(width);
    }
    long long width = Complete(begin, end);
    if (InsidePair(end))
        width += m_device.Width(m_text.mid(end - 1, 1));
    return static_cast<int>(width);
}

qsizetype TextWidths::LongestFit(qsizetype begin, qsizetype lo, qsizetype hi, int room) const
{
    if (hi < lo)
        return lo - 1;
    if (!m_monotone) {
        for (qsizetype end = hi; end >= lo; --end) {
            if (Width(begin, end) <= room)
                return end;
        }
        return lo - 1;
    }
    if (Complete(begin, lo) > room)
        return lo - 1;
    qsizetype fits = lo;
    qsizetype tooWide = hi + 1;
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (Complete(begin, middle) <= room)
            fits = middle;
        else
            tooWide = middle;
    }
    // An end inside a pair also holds the pair's first half on its own; when that makes
    // the piece too wide, the end before the pair fits, as it holds whole characters only.
    if (InsidePair(fits) && Width(begin, fits) > room)
        --fits;
    return fits;
}

}  // namespace zv
