#pragma once
// Makes message bodies whose bytes are packed one after the other in shared blocks
// (64 KB each), for the many bodies a full load reads. A block is freed when the pool
// has moved on and no body points into it any more; a pool never writes over bytes it
// has handed out, so bodies may be read while it adds more (under the model lock, like
// every other change to the model).
#include "model/messagebody.h"

#include <QString>
#include <cstddef>
#include <memory>

namespace zv {

class MessageBodyPool {
public:
    /// A body holding `text`. A long text (over a quarter of a block) gets a block of its
    /// own, so a block wastes little at its end; an empty text allocates nothing.
    MessageBody Keep(const QString &text);

private:
    std::shared_ptr<char[]> m_block;  // the block being filled; null before the first body
    size_t m_used = 0;                // bytes of it handed out
    size_t m_capacity = 0;            // its size
};

}  // namespace zv
