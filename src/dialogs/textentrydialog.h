#pragma once
// The one-line text-entry dialog: a title, a label and an edit box over the whole
// screen, with "Done" and "Cancel" on the soft keys. Typing a recipient's number, a new
// quick text and the signature all use it; it knows nothing of the screen it covers.
//
// The entry stays on one line: a pasted line break becomes a space (onelinetext.h).
// Back deletes the character before the caret in the edit box (it never cancels);
// "Cancel" (the right soft key) and closing the window leave the value as it was.
#include "render/fullscreendialog.h"

class QLabel;
class QLineEdit;

namespace zv {

class TextEntryDialog : public FullScreenDialog {
    Q_OBJECT
public:
    /// The most characters "Done" stores into the value; the rest of a longer entry is dropped.
    static constexpr int kMaxValueLength = 254;
    /// The most characters of the title and of the label taken from the string table.
    static constexpr int kMaxResourceTextLength = 63;

    /// Runs the dialog modally over `owner`'s screen, titled with string `titleStringId`,
    /// labelled with string `labelStringId` ("Enter Text:" when the table has none; a
    /// missing title is left empty), the edit box starting with `*value`, caret at its
    /// end. Answers IDM_EXIT_DONE after "Done" (then `*value` holds at most
    /// kMaxValueLength characters of the entry), IDM_CANCEL or IDCANCEL when cancelled
    /// (`*value` unchanged), and -1 at once when the dialog cannot be set up or `value`
    /// is null.
    static int Run(QWidget *owner, int titleStringId, int labelStringId, QString *value);

    /// The dialog Run shows; exec() answers as Run does. `value` must outlive the dialog.
    TextEntryDialog(QWidget *owner, int titleStringId, int labelStringId, QString *value);
    int exec() override;
    /// Showing focuses the edit box with the caret after the value, nothing selected.
    void setVisible(bool visible) override;

    /// The label and the edit box, for the caller that looks at what the dialog shows.
    QLabel *Label() const { return m_label; }
    QLineEdit *Edit() const { return m_edit; }

public slots:
    /// Closing the window is the cancel command: the dialog ends with IDCANCEL.
    void reject() override;

protected:
    /// "Done" stores the entry into the value; every other command as the base does.
    void OnCommand(int id) override;
    /// Back goes to the focused control: in the edit box it deletes before the caret.
    void OnBackKey() override;

private:
    QString *m_value = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    bool m_ready = false;
};

}  // namespace zv
