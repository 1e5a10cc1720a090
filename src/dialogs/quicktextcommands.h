#pragma once
// "Insert Text" and "Insert Emoticon": the picker over the screen, then the picked
// entry into the compose box at its caret.
class QWidget;
class QPlainTextEdit;

namespace zv {

class MessageBoxHost;
class QuickTextList;
struct RenderContext;

/// Runs the picker with the quick texts over `owner`, then focuses `box` and inserts the
/// picked text at the caret as it is. Anything but "Done" with a picked text leaves the
/// box unchanged. The picker's failure boxes (an unreadable or unsaved quick-text file)
/// go through `boxes`.
void InsertText(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                QPlainTextEdit &box);
/// As InsertText with the emoticon codes; the code goes in as a word of its own.
void InsertEmoticon(QWidget *owner, const RenderContext &context, QuickTextList &texts, MessageBoxHost &boxes,
                    QPlainTextEdit &box);

}  // namespace zv
