/*
 * Rewrites an XML byte stream line by line so that character references to surrogates become
 * legal. readData pulls one line at a time from the source and checks on the first line whether
 * the encoding is ASCII-compatible. It then runs Rewrite over the line: a small state machine
 * whose m_context carries across lines and that acts on '&' only in text and attribute values.
 * There RewriteReference reads one or two references through ParseReference, and WriteReference
 * overwrites them in place at the same length, so positions the reader reports do not move.
 */
#include "surrogatereferencefilter.h"

#include <cstring>
#include <optional>

namespace zvdev {
namespace {

struct Reference {
    qsizetype end = 0;      // index just past the ';'
    char32_t value = 0;     // the referenced code point
};

// A character reference `&#DDDD;` or `&#xHHHH;` starting at `at`; none for anything else
// or for values too large to be a character (left for the XML reader to report).
std::optional<Reference> ParseReference(const QByteArray &line, qsizetype at)
{
    // At least four bytes must remain, as in "&#9;".
    if (at + 3 >= line.size() || line.at(at) != '&' || line.at(at + 1) != '#')
        return std::nullopt;
    qsizetype i = at + 2;
    // Only a lowercase x is taken; "&#X…" finds no digit and is left for the XML reader.
    const bool hex = line.at(i) == 'x';
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    uint32_t value = 0;
    for (; i < line.size(); ++i) {
        const char c = line.at(i);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        // Checked after every digit, so the value never overflows; a reference that is too large
        // is left as written.
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    // There must be at least one digit, with ';' directly after the digits on the same line.
    if (i == digitsStart || i >= line.size() || line.at(i) != ';')
        return std::nullopt;
    return Reference{i + 1, value};
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Overwrites line[at, at + length) with `&#x0…0HEX;`, exactly `length` bytes long.
void WriteReference(QByteArray &line, qsizetype at, qsizetype length, char32_t value)
{
    const QByteArray hex = QByteArray::number(static_cast<uint>(value), 16).toUpper();
    // The zeros fill the gap left by the four fixed bytes ("&#x" and ';') and the hex digits.
    // Example: "&#55357;&#56832;" is 16 bytes and encodes 1F600 (five digits), so 16-4-5=7 zeros
    // give "&#x00000001F600;".
    QByteArray text = "&#x" + QByteArray(length - 4 - hex.size(), '0') + hex + ';';
    std::memcpy(line.data() + at, text.constData(), static_cast<size_t>(length));
}

bool At(const QByteArray &line, qsizetype i, const char *text)
{
    // The match is limited to what is left of the line, so looking near its end answers false.
    return QByteArrayView(line).sliced(i).startsWith(QByteArrayView(text));
}

}  // namespace

qint64 SurrogateReferenceFilter::bytesAvailable() const
{
    // Rewritten bytes keep their length, so what the source still holds counts one for one
    // alongside the rest of the current line.
    return (m_line.size() - m_offset) + m_source.bytesAvailable() + QIODevice::bytesAvailable();
}

qint64 SurrogateReferenceFilter::readData(char *data, qint64 maxSize)
{
    // References never span lines, so a line is the unit of rewriting.
    while (m_offset >= m_line.size()) {
        if (m_source.atEnd())
            return 0;
        m_line = m_source.readLine();
        m_offset = 0;
        // readLine keeps the newline, so an empty result means the source has ended or failed.
        if (m_line.isEmpty())
            return 0;
        if (!m_started) {
            m_started = true;
            // A UTF-16 byte-order mark, or a NUL in the first four bytes (UTF-16 or UTF-32 without
            // a mark), turns rewriting off for the whole stream.
            m_passThrough = m_line.startsWith("\xFE\xFF") || m_line.startsWith("\xFF\xFE")
                || m_line.left(4).contains('\0');
        }
        if (!m_passThrough)
            Rewrite(m_line);
    }
    // One line may be handed out over several calls; the next line is fetched only when this one
    // is used up.
    const qint64 count = std::min<qint64>(maxSize, m_line.size() - m_offset);
    std::memcpy(data, m_line.constData() + m_offset, static_cast<size_t>(count));
    m_offset += count;
    return count;
}

void SurrogateReferenceFilter::Rewrite(QByteArray &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        // m_context persists between lines, so a tag, comment or CDATA section spanning lines is
        // still followed.
        switch (m_context) {
        case Context::Text:
            if (c == '&') {
                // RewriteReference answers the index past what it examined; one is subtracted
                // because the loop adds it back.
                i = RewriteReference(line, i) - 1;
            } else if (c == '<') {
                if (At(line, i, "<!--")) {
                    m_context = Context::Comment;
                    // Lands on the opener's last character, and the loop's increment steps past
                    // it.
                    i += 3;
                } else if (At(line, i, "<![CDATA[")) {
                    m_context = Context::CData;
                    i += 8;
                } else if (At(line, i, "<?")) {
                    m_context = Context::Instruction;
                    i += 1;
                } else if (At(line, i, "<!")) {
                    m_context = Context::Declaration;
                    m_declarationDepth = 0;
                    i += 1;
                } else {
                    // Start and end tags alike; quotes are followed so that a '>' inside a value
                    // does not end the tag.
                    m_context = Context::Tag;
                }
            }
            break;
        case Context::Tag:
            if (c == '"' || c == '\'') {
                m_context = Context::Value;
                m_quote = c;
            } else if (c == '>') {
                m_context = Context::Text;
            }
            break;
        case Context::Value:
            if (c == m_quote)
                m_context = Context::Tag;
            else if (c == '&')
                i = RewriteReference(line, i) - 1;
            break;
        case Context::Comment:
            if (At(line, i, "-->")) {
                m_context = Context::Text;
                i += 2;
            }
            break;
        case Context::CData:
            if (At(line, i, "]]>")) {
                m_context = Context::Text;
                i += 2;
            }
            break;
        case Context::Instruction:
            if (At(line, i, "?>")) {
                m_context = Context::Text;
                i += 1;
            }
            break;
        case Context::Declaration:
            if (c == '[')
                ++m_declarationDepth;
            else if (c == ']')
                --m_declarationDepth;
            else if (c == '>' && m_declarationDepth <= 0)
                m_context = Context::Text;
            break;
        }
    }
}

// Rewrites the surrogate reference (or pair) at `at`, if it is one; answers the index
// just past what was looked at.
qsizetype SurrogateReferenceFilter::RewriteReference(QByteArray &line, qsizetype at)
{
    const std::optional<Reference> first = ParseReference(line, at);
    if (!first)
        return at + 1;
    // An ordinary reference is left as it is.
    if (!IsHighSurrogate(first->value) && !IsLowSurrogate(first->value))
        return first->end;
    if (IsHighSurrogate(first->value)) {
        const std::optional<Reference> second = ParseReference(line, first->end);
        // A pair needs the low reference directly after the high one, with nothing between.
        if (second && IsLowSurrogate(second->value)) {
            // UTF-16 decoding: ten bits from each half, added above 0x10000.
            const char32_t character = 0x10000 + ((first->value - 0xD800) << 10) + (second->value - 0xDC00);
            WriteReference(line, at, second->end - at, character);
            return second->end;
        }
    }
    // A lone low surrogate, or a high one not directly followed by a low one. Only this reference
    // is replaced, and scanning resumes after it, so a following reference is judged on its own.
    WriteReference(line, at, first->end - at, 0xFFFD);
    ++m_replaced;
    return first->end;
}

}  // namespace zvdev
