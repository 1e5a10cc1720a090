#pragma once
// The conversation model on screen: filling the conversation list and a
// conversation's messages (the list forms or the variable-height list), moving the
// focus between the messages and the reply box, stepping through messages in the
// message view, and finding a conversation's row again after a reload.
//
// Lists are filled on the user-interface thread only; the rows are read from the
// model under its lock when they are drawn.

namespace zv {

class MainWindow;
class ZVMsgList;
struct ModelTables;
struct RenderContext;

class ConversationLists {
public:
    /// Puts the row painters on the window's lists; `messageView` may be null (the
    /// variable-height list could not be made).
    ConversationLists(MainWindow &window, ModelTables &model, const RenderContext &context,
                      ZVMsgList *messageView);

    /// One row per conversation (contactId as item data, numberIndex as image index),
    /// the first selected; one placeholder row when there is none.
    void FillConversationList();
    /// The current conversation's messages; `row` -1 selects the last. Nothing without
    /// a current conversation. Starts the read mark.
    void FillMessageList(int row);
    /// In the list forms remembers the selected row and clears the selection; then the
    /// reply box takes the focus.
    void FocusReplyBox();
    /// Back from the reply box: the variable list, or the remembered (else last) row.
    void FocusMessageList();
    /// The message before / after the selected one in the message view; nothing at the ends.
    void ShowPreviousMessage();
    void ShowNextMessage();
    /// Selects the first row carrying (contactId, numberIndex); its index, or -1.
    int SelectConversationRow(int contactId, int numberIndex);
    /// True when the row at currentConversation still carries the kept row data.
    bool IsSameConversationRow() const;

    int rememberedMessageRow = -1;  // message row selected when the focus went to the reply box

private:
    void StepMessage(int delta);
    void SelectMessageRow(int row);

    MainWindow &m_window;
    ModelTables &m_model;
    const RenderContext &m_context;
    ZVMsgList *m_messageView;
};

}  // namespace zv
