#pragma once
// A dialog that covers the whole screen with its own title strip and soft-key bar, as
// every dialog of the program does (Options, About, the choosers, text entry).
#include "layout/layoutmetrics.h"

#include <QDialog>

namespace zv {

class SoftKeyBar;
class TitleStrip;

class FullScreenDialog : public QDialog {
    Q_OBJECT
public:
    /// A dialog over `screenOwner`'s screen (its size and position when given).
    explicit FullScreenDialog(QWidget *screenOwner);

    /// Sizes the dialog to the full screen and makes its bar from menu `menuId`. False
    /// when there is no such menu; the caller then closes the dialog with -1. With
    /// `passBack` the Back key reaches OnBackKey, else it cancels the dialog.
    bool SetUpDialog(int menuId, bool passBack);
    /// The area below the title strip and above the bar, for the dialog's controls.
    QWidget *Content() const { return m_content; }
    /// The owner screen's layout metrics (the default screen's before SetUpDialog).
    const LayoutMetrics &Metrics() const { return m_metrics; }
    /// The dialog's bar (null before SetUpDialog).
    SoftKeyBar *Bar() const { return m_bar; }
    void SetTitle(const QString &title);
    QString Title() const;

protected:
    /// A command from the bar: IDM_EXIT_DONE, IDM_CANCEL and IDCANCEL end the dialog with their ids.
    virtual void OnCommand(int id);
    /// The Back key when it is passed to the dialog: cancels (IDM_CANCEL) unless overridden.
    virtual void OnBackKey();
    void keyPressEvent(QKeyEvent *event) override;

private:
    TitleStrip *m_title = nullptr;
    QWidget *m_content = nullptr;
    SoftKeyBar *m_bar = nullptr;
    QWidget *m_screenOwner = nullptr;
    bool m_passBack = false;
    LayoutMetrics m_metrics;  // set from the owner's screen by SetUpDialog
};

}  // namespace zv
