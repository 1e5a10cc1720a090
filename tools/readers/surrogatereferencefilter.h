#pragma once
// Phones' backup files write a character outside the Basic Multilingual Plane (every
// emoji) as two character references, one per UTF-16 surrogate: `&#55357;&#56832;`.
// XML forbids references to surrogates, so an XML reader refuses the whole file. This
// device sits between the file and the reader and rewrites, in text and attribute
// values only (never in comments, CDATA, processing instructions or declarations):
//   - a high surrogate reference directly followed by a low one: one reference to the
//     character the pair encodes;
//   - any other surrogate reference: a reference to U+FFFD, counted.
// Each rewrite keeps the exact length (`&#x` plus leading zeros), so line and column
// numbers in the reader's messages still point into the original file. Decimal and
// hexadecimal forms are understood. Files in UTF-16 or UTF-32 pass through untouched.
#include <QByteArray>
#include <QIODevice>

namespace zvdev {

class SurrogateReferenceFilter : public QIODevice {
public:
    /// Reads from `source`, which must stay open and outlive the filter.
    explicit SurrogateReferenceFilter(QIODevice &source) : m_source(source) {}

    /// Lone surrogate references replaced by U+FFFD so far.
    int ReplacedCount() const { return m_replaced; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    /// Rewritten bytes, a line of the source at a time; 0 at the end of the source.
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class Context { Text, Tag, Value, Comment, CData, Instruction, Declaration };

    void Rewrite(QByteArray &line);
    qsizetype RewriteReference(QByteArray &line, qsizetype at);

    QIODevice &m_source;
    QByteArray m_line;              // the current rewritten line
    qsizetype m_offset = 0;         // bytes of m_line already handed out
    bool m_started = false;         // the first line was seen (encoding checked)
    bool m_passThrough = false;     // not an ASCII-compatible encoding: no rewriting
    Context m_context = Context::Text;
    char m_quote = 0;               // the quote that ends the current attribute value
    int m_declarationDepth = 0;     // open '[' inside a <!DOCTYPE ...>
    int m_replaced = 0;             // lone surrogate references replaced
};

}  // namespace zvdev
