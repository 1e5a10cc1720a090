#pragma once
// The picker of "Insert Text" and "Insert Emoticon": a full-screen list of the user's
// quick texts, or a grid of all the emoticon pictures with the selected code below it,
// with "Done" and a "Menu" holding "New Text", "Remove Text" (both greyed for
// emoticons) and "Cancel". In text mode the user adds and removes quick texts here;
// every change is saved at once, and a save that fails is reported. Quick texts whose
// file could not be read are reported the first time the picker shows them in a run,
// and cannot be changed: both items are greyed then.
#include "render/fullscreendialog.h"

#include <QString>

class QLabel;
class QListWidget;
class QPalette;

namespace zv {

class MessageBoxHost;
class QuickTextList;
struct RenderContext;

enum class PickerMode { Texts, Emoticons };

class PickerDialog : public FullScreenDialog {
    Q_OBJECT
public:
    /// Runs the picker modally over `owner`'s screen. Answers IDM_EXIT_DONE after "Done",
    /// Enter or a double tap (then `*picked` holds the chosen row's entry, empty when
    /// nothing was selected or the list had no entries), IDM_CANCEL or IDCANCEL when
    /// cancelled (`*picked` untouched), and -1 at once when the dialog cannot be set up
    /// or `picked` is null. `texts`, `context` and `boxes` (the failure boxes) must
    /// outlive the call.
    static int Run(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                   PickerMode mode, QString *picked);

    /// The dialog Run shows; exec() answers as Run does. Everything given must outlive it.
    PickerDialog(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                 PickerMode mode, QString *picked);
    int exec() override;

    /// The list (in emoticon mode a grid of five columns), for the caller that looks at
    /// what the dialog shows.
    QListWidget *List() const { return m_list; }
    /// In emoticon mode the line below the grid that shows the selected code; else null.
    QLabel *CodeLine() const { return m_code; }

public slots:
    /// Closing the window is the cancel command: the dialog ends with IDCANCEL.
    void reject() override;

protected:
    /// "Done" picks the selected entry; "New Text" and "Remove Text" change the quick
    /// texts (text mode only); the rest as the base does.
    void OnCommand(int id) override;
    /// Enter (from the list, or a double tap on it) picks the selected row as "Done".
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetUpEmoticonGrid(const QPalette &palette);
    void Fill();
    void ShowNoTextRow();
    void SelectRow(int row);
    void NewText();
    void RemoveText();
    /// The entries the rows show: the quick texts or the emoticon codes.
    QStringList Entries() const;
    /// Saves the quick texts; a failure is shown over the picker.
    void Save();

    const RenderContext &m_context;
    QuickTextList &m_texts;
    MessageBoxHost &m_boxes;
    PickerMode m_mode;
    QString *m_picked = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_code = nullptr;  // the selected code, below the emoticon grid
    bool m_ready = false;
};

}  // namespace zv
