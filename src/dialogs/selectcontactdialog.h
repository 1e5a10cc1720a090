#pragma once
// The contact chooser: every contact of the table by "Last, First", the first one
// selected. Typing (any printable character, space and punctuation included, or, on
// keyboards whose letter keys send digits, those keys) jumps to the first contact
// whose name starts with what was typed.
#include "dialogs/typeahead.h"
#include "render/fullscreendialog.h"

#include <QElapsedTimer>

namespace zv {

class ChooserList;
class ContactTable;
struct RenderContext;

class SelectContactDialog : public FullScreenDialog {
    Q_OBJECT
public:
    /// Runs the chooser modally over `owner`; the chosen contact's id (as stored in a
    /// recipient), -1 when cancelled, when no row is selected (an empty table) or when
    /// the dialog cannot be set up.
    static int Run(QWidget *owner, const ContactTable &contacts, const RenderContext &context, int keyboardLayoutType);

    /// The dialog Run shows; exec() answers as Run does. `context` must outlive it.
    SelectContactDialog(QWidget *owner, const ContactTable &contacts, const RenderContext &context,
                        int keyboardLayoutType);
    int exec() override;
    /// The chosen id after exec(); -1 when none.
    int Result() const { return m_result; }
    ChooserList *List() const { return m_list; }

public slots:
    /// Closing the window is the cancel command.
    void reject() override;

protected:
    /// "Done" takes the selected row's contact; "Cancel" leaves -1.
    void OnCommand(int id) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// A key typed into the list: translated, then searched; true when it was used.
    bool TypeKey(const QKeyEvent &key);

    ChooserList *m_list = nullptr;
    TypeAhead m_typeAhead;
    QElapsedTimer m_clock;  // times the pauses between typed keys
    int m_layoutType = -1;
    int m_result = -1;
    bool m_ready = false;
};

}  // namespace zv
