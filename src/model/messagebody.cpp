/*
 * Keeps a QString's characters as raw bytes: one byte each when every UTF-16 unit is at most 0xff,
 * two otherwise. The constructor picks the form, Write fills a block in it, and Text reads it back
 * using the flag stored beside the length.
 */
#include "model/messagebody.h"

#include <cstring>

namespace zv {

bool MessageBody::FitsLatin1(const QString &text)
{
    for (const QChar c : text) {
        // A single unit above 0xff, such as U+0101, makes the whole text two bytes a character.
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

void MessageBody::Write(char *to, const QString &text, bool wide)
{
    if (wide) {
        std::memcpy(to, text.constData(), Bytes(text, true));
        return;
    }
    for (const QChar c : text)
        *to++ = static_cast<char>(c.unicode());
}

MessageBody::MessageBody(const QString &text)
{
    if (text.isEmpty())
        return;
    const bool wide = !FitsLatin1(text);
    std::shared_ptr<char[]> block = std::make_shared_for_overwrite<char[]>(Bytes(text, wide));
    Write(block.get(), text, wide);
    m_block = std::move(block);
    m_length = static_cast<uint32_t>(text.size()) | (wide ? kWide : 0);
}

QString MessageBody::Text() const
{
    const int length = size();
    if (length == 0)
        return QString();
    const char *bytes = m_block.get() + m_offset;
    if ((m_length & kWide) == 0)
        return QString::fromLatin1(bytes, length);
    QString text(length, Qt::Uninitialized);
    std::memcpy(text.data(), bytes, size_t(length) * 2);
    return text;
}

}  // namespace zv
