#pragma once
// Small helpers the dialogs use on their lists and edit boxes.
#include "resources/controlids.h"

class QAbstractItemView;
class QPlainTextEdit;
class QWidget;

namespace zv {

/// Makes `list` cover the dialog's client area, sets column 0 (of a tree or table view)
/// to the client width less the scroll bar width and scrolls the current row into
/// view; when `conversationScreen` is set and `rememberedRow` is not -1, that row is
/// scrolled into view instead. A row outside the model is ignored.
void FitDialogList(QAbstractItemView &list, QWidget &dialog, bool conversationScreen, int rememberedRow);
/// The image index of the list's current row; -1 with no current row or no image index.
int SelectedRowImageIndex(const QAbstractItemView &list);
/// The caret position of the edit box as a character index from the start of its text.
int CaretCharacterIndex(const QPlainTextEdit &edit);

}  // namespace zv
