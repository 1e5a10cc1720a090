#pragma once
// The child windows of the main window, by control id. ChildWindowFactory is the one
// place that makes them: the lists, the variable-height message list and the compose
// boxes.
#include "resources/controlids.h"

#include <QWidget>
#include <functional>

class QListView;

namespace zv {

class ComposeBox;
class FaultPlan;
class MessageBoxHost;
struct LayoutMetrics;
struct ModelTables;
struct RenderContext;
struct Settings;

struct ChildWindows {
    QListView *conversationList = nullptr;  // IDC_CONVERSATION_LIST, the Main screen
    QListView *messageList = nullptr;       // IDC_MESSAGE_LIST, a conversation (ONELINE 0, 1)
    ComposeBox *replyBox = nullptr;         // IDC_REPLY_BOX, below the conversation
    QListView *mailChooserList = nullptr;   // IDC_MAIL_CHOOSER_LIST, the e-mail chooser
    ComposeBox *newMessageBox = nullptr;    // IDC_NEW_MESSAGE_BOX, the NewMessage screen
    QWidget *messageView = nullptr;         // IDC_MESSAGE_VIEW, a conversation (ONELINE 2)

    /// The window with control id `id`; null for an unknown id or one not made yet.
    QWidget *ById(int id) const;
};

class ChildWindowFactory {
public:
    /// Makes the lists and the message view, all hidden, in start-up order: the chooser
    /// list (with its two rows), the message list, the message view, the conversation
    /// list. The message view is the variable-height list over `model`, drawn with
    /// `context`; when it cannot be made (its failure shown through `boxes`) an empty window
    /// of the same id stands in. The chooser's icons follow `metrics`, the window's
    /// screen class: the drawing context gets its own metrics only once the contacts start.
    static void CreateLists(ChildWindows &children, QWidget *client, ModelTables &model,
                            const RenderContext &context, const LayoutMetrics &metrics,
                            MessageBoxHost &boxes, FaultPlan *faults);
    /// Makes the reply box, then the new message box, hidden; word wrap from WORDWRAP.
    static void CreateComposeBoxes(ChildWindows &children, QWidget *client, const Settings &settings);
    /// Text colour of the compose boxes from the theme (the system's when it is light),
    /// and the lists' own background (below their rows) in the theme's background
    /// colour. Children not made yet are skipped.
    static void ApplyEditColours(const ChildWindows &children, const Settings &settings);
    /// The control id a child was made with (-1 for other widgets).
    static int ControlId(const QWidget *widget);
};

}  // namespace zv
