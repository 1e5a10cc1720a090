#pragma once
// What a compose box holds while the user writes: its text and where the caret stands.
// A request that opens a box resets it; taking the draft first and putting it back
// afterwards keeps what was typed, also when it moves to the other box (a new message
// whose recipient turns out to have a conversation).
#include <QString>

namespace zv {

class ComposeBox;

struct ComposeDraft {
    QString text;   // the box's whole text, signature included; empty: nothing to keep
    int caret = 0;  // the caret's character position in text

    /// The text and caret of `box`.
    static ComposeDraft Of(const ComposeBox &box);
    /// Puts the draft into `box` in place of its text (an empty draft keeps the box's
    /// own text and caret), then inserts `front` at the very start, with a blank after
    /// it when it would run into a word; the caret stays where it stood, moved on past
    /// what was inserted. The box announces its text with textChanged.
    void PutInto(ComposeBox &box, const QString &front) const;
};

}  // namespace zv
