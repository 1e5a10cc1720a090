/*
 * Packs bodies into shared 64 KB blocks. Keep writes each text just after the last one and hands
 * out a body pointing at that offset, starting a fresh block when the rest of the current one is
 * too small.
 */
#include "model/messagebodypool.h"

namespace zv {
namespace {

constexpr size_t kBodyBlockBytes = 64 * 1024;  // bytes a shared block holds

}  // namespace

MessageBody MessageBodyPool::Keep(const QString &text)
{
    if (text.isEmpty())
        return MessageBody();
    const bool wide = !MessageBody::FitsLatin1(text);
    const size_t bytes = MessageBody::Bytes(text, wide);
    // Texts over 16,384 bytes get their own block; for example, 9,000 wide characters take 18,000
    // bytes.
    if (bytes > kBodyBlockBytes / 4)
        return MessageBody(text);
    if (!m_block || m_capacity - m_used < bytes) {
        m_block = std::make_shared_for_overwrite<char[]>(kBodyBlockBytes);
        m_used = 0;
        m_capacity = kBodyBlockBytes;
    }
    MessageBody body;
    MessageBody::Write(m_block.get() + m_used, text, wide);
    body.m_block = m_block;
    body.m_offset = static_cast<uint32_t>(m_used);
    body.m_length = static_cast<uint32_t>(text.size()) | (wide ? MessageBody::kWide : 0);
    m_used += bytes;
    return body;
}

}  // namespace zv
