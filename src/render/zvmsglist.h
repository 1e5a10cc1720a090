#pragma once
// The variable-height message list: the current conversation as a chat, one item per
// message, each as tall as its header and wrapped text. The control owns its scroll
// bar, the selection keys and the mouse hit tests, and caches each message's measured
// height in the message record (cachedHeight).
//
// Invariants:
//  1. ScrollPosition() == sum of MessageItemHeight(i) for i < TopItem(). Every step that
//     moves the top item moves the position by the same heights, and the reverse.
//  2. The control never scrolls past its newest message: the top item moves down only
//     while the items from it to the newest are taller than the control, and when they
//     are shorter the newest message is drawn at the bottom edge with older ones above
//     it (FirstDrawnItem), so every pixel shows an item once the conversation is taller
//     than the control. The scroll maximum is the total height less the control's.
//  3. The scroll bar moves one item per arrow or page step; dragging its thumb does not
//     move the list (the thumb snaps back).
//  4. cachedHeight -1 means "not measured"; -1 in a conversation's first message means
//     "measure the whole conversation again" (the Options screen sets it after the font
//     height or list format changed).
#include "model/modeltables.h"

#include <QWidget>
#include <functional>
#include <string_view>

class QScrollBar;

namespace zv {

/// The fault points of the message list control: its creation can be made to fail.
inline constexpr std::string_view kZVMsgListFaultPoints[] = {"ZVMsgList.Create"};

class FaultPlan;
class MessageBoxHost;
struct RenderContext;

class ZVMsgList : public QWidget {
    Q_OBJECT
public:
    /// A hidden control over `model`, drawn with `context` (both must outlive it).
    ZVMsgList(ModelTables &model, const RenderContext &context, QWidget *parent = nullptr);

    /// Creates the control as a hidden child covering `mainWindow`'s client area. When
    /// creation fails (the fault plan's "ZVMsgList.Create", or no memory) shows
    /// "Error: Variable Message List Creation Error." through `boxes` (null: nowhere) in
    /// a warning box with no caption, owned by `mainWindow`'s window, and answers nullptr.
    static ZVMsgList *Create(QWidget &mainWindow, ModelTables &model, const RenderContext &context,
                             MessageBoxHost *boxes, FaultPlan *faults = nullptr);

    /// Shows conversation `index` (-1 none); the top item and position go back to 0.
    void SetCurrentConversation(int index);
    int CurrentConversation() const { return m_current; }
    /// Sets the selection without signalling (-1 none); repaints.
    void SetSelectedMessage(int index);
    int SelectedMessage() const { return m_selected; }
    int TopItem() const { return m_top; }

    /// Measures the unmeasured messages, sets the scroll range (0 when everything fits,
    /// else the total less the control's height) and puts the position and top item at 0.
    void PrepareMessageList();
    /// Makes message k the top item (position = heights of the messages before it); repaints.
    /// Near the end the newest message is then drawn at the bottom edge (invariant 2).
    void ScrollToItem(int k);
    /// Only when the last message is selected: the smallest top item that still shows it
    /// whole (the last message itself when it is taller than the control).
    void ScrollToLastItem();
    /// Height of message i's item, measuring the conversation first when needed; 0 for an
    /// index outside the conversation.
    int MessageItemHeight(int i);
    /// True when item `target` lies wholly inside the control with `top` as top item (-2:
    /// the current one). The top item counts as visible even when taller than the control.
    bool ItemFullyVisible(int target, int top = -2);
    /// One item up; nothing at the top.
    void ScrollLineUp();
    /// One item down; false (nothing moved) when the items from the top item to the newest
    /// already fit in the control.
    bool ScrollLineDown(bool repaint = true);
    /// The scroll bar codes of the device: 0 line up, 1 line down, 2 page up, 3 page down,
    /// others ignored.
    void VerticalScroll(int code);
    /// Selects the item under `point` and repaints; false (nothing changed) when no item is there.
    bool HitTest(QPoint point);

    int ScrollPosition() const { return m_position; }
    int ScrollMaximum() const { return m_maximum; }
    int ScrollPage() const { return 0; }  // the page size is never set
    /// Width the items are laid out in: the client width less the scroll bar.
    int ItemWidth() const;
    QScrollBar *VerticalScrollBar() const { return m_bar; }

signals:
    /// Return, or a double click on an item: the shell shows the message view.
    void openMessageRequested();
    /// Up on the first, Down on the last message, Left or Right: the reply box takes the focus.
    void replyFocusRequested();
    /// The keys or the mouse moved the selection.
    void selectedMessageChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool HasConversation() const;
    int MessageCount() const;
    struct FirstDrawn {
        int index;  // the first message drawn (the top item or an older one)
        int y;      // its top edge in the control, 0 or above
    };
    FirstDrawn FirstDrawnItem();
    int HeightFrom(int first);
    void MeasureConversation();
    int MeasureMessage(int i);
    void SyncScrollBar();
    void OnScrollAction(int action);
    void OpenSelectedMessage();
    void SelectAndNotify(int index);

    ModelTables &m_model;
    const RenderContext &m_context;
    QScrollBar *m_bar = nullptr;
    int m_current = -1;   // currentConversation: index in the conversation table, -1 none
    int m_selected = -1;  // selectedMessage: index in that conversation, -1 none
    int m_top = 0;        // topItem: the message drawn at the top edge
    int m_position = 0;   // scroll position in pixels (see invariant 1)
    int m_maximum = 0;    // scroll range maximum
    bool m_syncing = false;  // true while the control itself moves the scroll bar
};

}  // namespace zv
