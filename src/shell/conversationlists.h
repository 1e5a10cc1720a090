#pragma once
// The conversation model on screen: filling the conversation list and a
// conversation's messages (the list forms or the variable-height list), moving the
// focus between the messages and the reply box, stepping through messages in the
// message view, and finding a conversation's row again after a reload.
//
// Lists are filled on the user-interface thread only; the rows are read from the
// model under its lock when they are drawn. The main window owns one.
namespace zv {

class MainWindow;
class ProgramSubsystems;
class ZVMsgList;

class ConversationLists {
public:
    /// The lists of `window`, showing `program`'s model; both outlive this.
    ConversationLists(MainWindow &window, ProgramSubsystems &program);

    /// Puts the row painters on the window's conversation and message lists; once,
    /// after the child windows are made.
    void InstallRowPainters();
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
    /// Makes message `index` of the current conversation the selected one, in the message
    /// view and in the list behind it, and repaints; nothing for an index outside it.
    void ShowMessage(int index);
    /// Selects the first row carrying (contactId, numberIndex); its index, or -1.
    int SelectConversationRow(int contactId, int numberIndex);
    /// True when the row at the current conversation still carries the kept row data.
    bool IsSameConversationRow() const;
    /// The message row selected when the focus went to the reply box; -1 none.
    int RememberedMessageRow() const { return m_rememberedMessageRow; }

private:
    void StepMessage(int delta);
    void SelectMessageRow(int row);
    /// The variable-height list; null when it could not be made.
    ZVMsgList *MessageView() const;
    bool ShowsChat() const;

    MainWindow &m_window;
    ProgramSubsystems &m_program;
    int m_rememberedMessageRow = -1;  // message row selected when the focus went to the reply box
};

}  // namespace zv
