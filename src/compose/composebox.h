#pragma once
// A compose edit box (the reply box and the new message box). The full compose
// behaviour (auto-capitals, signature, counters) plugs in here; the box already
// treats the Back key as the device does: it deletes the character before the caret.
#include <QPlainTextEdit>

namespace zv {

class ComposeBox : public QPlainTextEdit {
    Q_OBJECT
public:
    /// A box with the control id `id`; word wrap on when `wordWrap`.
    ComposeBox(int id, bool wordWrap, QWidget *parent);
    /// The control id (IDC_REPLY_BOX or IDC_NEW_MESSAGE_BOX).
    int Id() const { return m_id; }
    /// Deletes the character before the caret (nothing at the start of the text).
    void BackKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_id;
};

}  // namespace zv
