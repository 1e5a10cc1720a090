/*
 * Two commands share InsertPicked and differ only in the picker mode. Each runs the picker and,
 * after "Done", focuses the compose box and inserts the picked entry there. Only emoticon mode
 * asks for the entry to go in as a word of its own.
 */
#include "dialogs/quicktextcommands.h"

#include "compose/insertintobox.h"
#include "dialogs/pickerdialog.h"
#include "resources/menuresources.h"

#include <QPlainTextEdit>

namespace zv {

namespace {

void InsertPicked(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                  QPlainTextEdit &box, PickerMode mode)
{
    QString picked;
    // Any other answer, whether a cancel or -1, leaves the box untouched.
    if (PickerDialog::Run(owner, context, texts, boxes, mode, &picked) != IDM_EXIT_DONE)
        return;
    box.setFocus();
    // The third argument is true only for emoticon codes.
    InsertIntoBox(box, picked, mode == PickerMode::Emoticons);
}

}  // namespace

void InsertText(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                QPlainTextEdit &box)
{
    InsertPicked(owner, context, texts, boxes, box, PickerMode::Texts);
}

void InsertEmoticon(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                    QPlainTextEdit &box)
{
    InsertPicked(owner, context, texts, boxes, box, PickerMode::Emoticons);
}

}  // namespace zv
