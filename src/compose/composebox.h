#pragma once
// A compose edit box: the reply box below a conversation (IDC_REPLY_BOX) and the new
// message box (IDC_NEW_MESSAGE_BOX).
//
// Every typed character passes the box's filter first: an ASCII letter at a sentence
// start has its case swapped while auto-capitals are on (compose/capitalisation.h), then
// the character goes into the box; text from an input method or a paste goes in as it
// is. The phone's star and pound keys (F8, F9) type * and #. Back (Escape) and the soft
// keys (F1, F2) are left to the window, which calls BackKey while a box has the focus.
// In the reply box, Up with the caret at the very start leaves the box (upAtStart);
// anywhere else Up moves the caret as usual.
//
// With word wrap on, lines wrap at the box's width and the box scrolls down with the
// caret, without scroll bars; with word wrap off, lines never wrap, the box scrolls
// sideways with the caret and shows a scroll bar either way when the text needs one.
#include <QPlainTextEdit>

namespace zv {

struct Settings;

class ComposeBox : public QPlainTextEdit {
    Q_OBJECT
public:
    /// A box with the control id `id`; word wrap on when `wordWrap`. Auto-capitals are on
    /// until SetAutoCaps says otherwise (AUTOCAPS is on by default).
    ComposeBox(int id, bool wordWrap, QWidget *parent);
    /// The control id (IDC_REPLY_BOX or IDC_NEW_MESSAGE_BOX).
    int Id() const { return m_id; }
    /// Deletes the character before the caret, or the selection (nothing at the start).
    void BackKey();
    /// AUTOCAPS: whether typed letters at a sentence start have their case swapped.
    void SetAutoCaps(bool on) { m_autoCaps = on; }
    bool AutoCaps() const { return m_autoCaps; }

signals:
    /// Up was pressed in the reply box with the caret at character index 0; the key
    /// went no further. Never emitted by the new message box.
    void upAtStart();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_id;
    bool m_autoCaps = true;
};

/// Empties `box`, or with USESIG on fills it with a line break and SIGNATURE (also an
/// empty one), caret at the very start so typing goes in front of them. The box
/// announces its new text with textChanged.
void ResetComposeBox(ComposeBox &box, const Settings &settings);

}  // namespace zv
