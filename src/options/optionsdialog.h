#pragma once
// The Options screen's dialog: a painted header ("Options" beside its picture) over
// the list of option rows, "Done" and "Cancel" on the soft keys, Back cancelling. The
// rows are built fresh from the settings when the dialog is made and hold their own
// copies of the values; "Done" has the screen behind (an OptionRowsApplier) apply them
// before the dialog ends.
#include "options/optionrowtable.h"
#include "options/optionsscreenrows.h"
#include "options/optiontexteditor.h"
#include "render/fullscreendialog.h"

namespace zv {

class OptionList;
class OptionRowsApplier;
struct RenderContext;
struct Settings;

class OptionsDialog : public FullScreenDialog, private OptionTextEditor {
    Q_OBJECT
public:
    /// The dialog over `owner`'s screen with rows bound to `settings` and `values`,
    /// drawn with `context`; "Done" calls `applier`.Apply. `rememberedRow` (-1 none) is
    /// scrolled into view with the selection at each layout. All must outlive it.
    OptionsDialog(QWidget *owner, OptionRowsApplier &applier, const RenderContext &context, Settings &settings,
                  OptionValues &values, int rememberedRow);
    /// -1 at once when the dialog could not be set up; else IDM_EXIT_DONE after "Done"
    /// (the rows applied), IDM_CANCEL or IDCANCEL when cancelled (nothing applied).
    int exec() override;
    OptionList *List() const { return m_list; }
    const OptionRowTable &Rows() const { return m_rows; }

public slots:
    /// Closing the window is the cancel command.
    void reject() override;

protected:
    void OnCommand(int id) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool EditOptionText(QString *text) override;
    /// Places the list below the header and scrolls the selection into view.
    void LayoutList();
    /// The header band: background, engraved line, picture and "Options".
    void PaintHeader(QPainter &painter);

    OptionRowsApplier &m_applier;    // applies the rows on "Done"
    const RenderContext &m_context;  // theme and fonts of the header and the rows
    OptionRowTable m_rows;           // built when the dialog is made, gone with it
    OptionList *m_list = nullptr;    // IDC_OPTION_LIST
    QPixmap m_headerPicture;         // bitmap 118
    int m_rememberedRow = -1;        // scrolled into view at each layout; -1 none
    bool m_ready = false;            // SetUpDialog succeeded
};

}  // namespace zv
