#pragma once
// What the program adds to every list window, on top of the list's own behaviour: the
// theme's background behind the rows, dragging the pen to scroll, a double tap acting
// as Enter and, in dialogs, Enter choosing the row.
#include <QColor>
#include <QObject>
#include <QPersistentModelIndex>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace zv {

class ListFilter : public QObject {
    Q_OBJECT
public:
    enum class Variant {
        MainList,    // the main window's lists
        DialogList,  // a list inside a dialog: Enter also goes to the dialog
        OwnTaps,     // a list that acts on its own keys and taps: no double tap as Enter
    };

    /// Installs a filter on `list` and its viewport, owned by the list. `background`
    /// answers the colour behind the rows at each paint (an invalid colour paints
    /// nothing of its own). A pen drag that starts on a row scrolls the list and leaves
    /// the selection on that row; a press outside every row starts no drag.
    static ListFilter *Install(QAbstractItemView &list, Variant variant, std::function<QColor()> background);

    /// The row the pen is dragging from; -1 when none.
    int DragRow() const { return m_dragRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ListFilter(QAbstractItemView &list, Variant variant, std::function<QColor()> background);
    /// Pen move during a drag: scrolls a row's height less 6 pixels towards the pen.
    void DragTo(int y);
    /// Sends an Enter key-down to `target`.
    static void SendEnter(QObject *target);

    QAbstractItemView &m_list;
    QWidget *m_viewport = nullptr;  // the list's viewport when installed
    Variant m_variant;
    std::function<QColor()> m_background;
    int m_dragRow = -1;  // the remembered row under the pen, -1 for none
    bool m_dragging = false;  // the pen went down on a row and is not yet up
    bool m_moved = false;     // the pen moved since it went down on a row
    QPersistentModelIndex m_pressedIndex;  // the row the pen went down on
};

}  // namespace zv
