#pragma once
// All conversations in display order. Screens work on copies: take one, change it,
// set it back at its index.
#include "model/conversation.h"
#include "model/growablearray.h"

namespace zv {

class ConversationTable {
public:
    /// Number of conversations.
    int Count() const { return m_items.Count(); }
    /// True for an index inside the table.
    bool Valid(int index) const { return m_items.Valid(index); }
    /// A copy of the conversation; an empty one outside the table.
    Conversation Get(int index) const { return m_items.Get(index); }
    /// Read access without a copy; the index must be valid.
    const Conversation &At(int index) const { return m_items.At(index); }
    /// Write access without a copy; the index must be valid.
    Conversation &At(int index) { return m_items.At(index); }
    /// Replaces the conversation; ignored outside the table.
    void Set(int index, Conversation conversation) { m_items.Set(index, std::move(conversation)); }
    /// Appends and answers the new index.
    int Append(Conversation conversation) { return m_items.Append(std::move(conversation)); }
    /// Inserts before `index` (0..Count); ignored outside that range.
    void Insert(int index, Conversation conversation) { m_items.Insert(index, std::move(conversation)); }
    /// Removes the conversation; ignored outside the table.
    void Remove(int index) { m_items.Remove(index); }
    /// Removes every conversation.
    void Clear() { m_items.Clear(); }
    /// Sets the first message's cachedHeight to -1 in every conversation that has
    /// messages, so each is measured again when it is next shown.
    void ResetCachedHeights();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    GrowableArray<Conversation> m_items;
};

}  // namespace zv
