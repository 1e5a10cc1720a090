#pragma once
// The text of one message, kept small: characters that all fit in Latin-1 take one
// byte each, others two (UTF-16), and the bytes sit in a block shared with other
// bodies (see MessageBodyPool), so a long history costs about its characters rather
// than a separate string buffer per message. A body reads back as the QString it was
// made from; the block lives as long as any body that points into it, and the part a
// body points at never changes.
#include <QString>
#include <cstdint>
#include <memory>

namespace zv {

class MessageBody {
public:
    MessageBody() = default;
    /// A body of its own (one allocation) holding `text`; an empty text allocates nothing.
    MessageBody(const QString &text);  // NOLINT: reads and writes as a QString
    /// The text; empty for a default body.
    QString Text() const;
    operator QString() const { return Text(); }  // NOLINT: read where a QString is wanted
    /// Number of characters (UTF-16 code units, as QString counts them).
    int size() const { return static_cast<int>(m_length & kLengthMask); }
    /// True for a body without characters.
    bool isEmpty() const { return size() == 0; }

    friend bool operator==(const MessageBody &a, const MessageBody &b) { return a.Text() == b.Text(); }
    friend bool operator==(const MessageBody &a, const QString &b) { return a.Text() == b; }

private:
    friend class MessageBodyPool;
    static constexpr uint32_t kWide = 0x80000000u;      // in m_length: two bytes a character
    static constexpr uint32_t kLengthMask = 0x7fffffffu;
    /// True when every character of `text` fits in one byte.
    static bool FitsLatin1(const QString &text);
    /// Writes `text` at `to` in the form `wide` says (what Bytes(text, wide) counts).
    static void Write(char *to, const QString &text, bool wide);
    /// Bytes `text` takes in that form.
    static size_t Bytes(const QString &text, bool wide) { return size_t(text.size()) * (wide ? 2 : 1); }

    std::shared_ptr<const char[]> m_block;  // the bytes; null for an empty body
    uint32_t m_offset = 0;                  // where this body's bytes start in the block
    uint32_t m_length = 0;                  // characters, with kWide when two bytes each
};

}  // namespace zv
