#pragma once
// The "Associated Items" dialog: the links of one message (phone numbers, e-mail and
// web addresses), one row each in text order with its kind's icon, under a painted
// header ("Select Choice:"). "Done", Enter or a double tap keeps the selected row's
// word and kind; ShowAssociatedItems then runs its action through the launcher.
#include "contacts/associateditems.h"
#include "render/fullscreendialog.h"

#include <optional>
#include <string_view>

namespace zv {

class ChooserList;
class FaultPlan;
class Launcher;
class MessageBoxHost;
struct RenderContext;

/// The fault point that makes adding the list's column fail.
inline constexpr std::string_view kAssociatedItemsFaultPoints[] = {"AssociatedItems.AddColumn"};

class AssociatedItemsDialog : public FullScreenDialog {
    Q_OBJECT
public:
    /// The dialog over `owner` listing `items`; `context` must outlive it. A failed column
    /// (`faults`' "AssociatedItems.AddColumn") shows ColumnProblemText() through
    /// `boxes`, and the dialog still opens.
    AssociatedItemsDialog(QWidget *owner, const QList<AssociatedItem> &items, const RenderContext &context,
                          MessageBoxHost &boxes, FaultPlan *faults = nullptr);
    /// IDM_EXIT_DONE (a row was chosen), IDM_CANCEL or IDCANCEL; -1 without a row or
    /// when the dialog cannot be set up, without showing it.
    int exec() override;
    /// The row chosen with "Done", its word cut to kAssociatedWordMax characters;
    /// nothing before that.
    const std::optional<AssociatedItem> &Chosen() const { return m_chosen; }
    ChooserList *List() const { return m_list; }

    /// The text shown when the list's column cannot be added.
    static QString ColumnProblemText();

public slots:
    /// Closing the window is the cancel command.
    void reject() override;

protected:
    /// "Done" keeps the selected row (none selected: the dialog stays open).
    void OnCommand(int id) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ChooserList *m_list = nullptr;
    std::optional<AssociatedItem> m_chosen;  // the row taken by "Done"
    bool m_ready = false;                    // the dialog was set up
};

/// The associated items of a message: false when there is no message (`text` empty
/// optional) or its text holds no link, without showing anything. Otherwise runs the
/// dialog over `owner` and, when a row is chosen, its action through `launcher` (a
/// program that does not start is not reported); true when the user closed the
/// dialog, whether with "Done" or "Cancel".
bool ShowAssociatedItems(QWidget *owner, const std::optional<QString> &text, const RenderContext &context,
                         MessageBoxHost &boxes, Launcher &launcher, FaultPlan *faults = nullptr);

}  // namespace zv
