#pragma once
// The conversation model on screen: filling the conversation list and a
// conversation's messages (the list forms or the variable-height list), moving the
// focus between the messages and the reply box, stepping through messages in the
// message view, finding a conversation's row again after a reload, and showing the
// store's changes on the screen on show.
//
// Lists are filled on the user-interface thread only; the rows are read from the
// model under its lock when they are drawn. The main window owns one.
class QWidget;

namespace zv {

struct ChildWindows;
struct ModelTables;
class ReadMarkTimer;
struct RenderContext;
class Screens;
struct Settings;
class SnapshotStart;
class ZVMsgList;

class ConversationLists {
public:
    /// The lists among `children` of `window`, showing `model` drawn with `drawing` on
    /// the screens of `screens`; a filled conversation starts `readMark`; `listCopy`
    /// holds fills back while the stored list stands in. All outlive this.
    ConversationLists(QWidget &window, ChildWindows &children, Screens &screens, ReadMarkTimer &readMark,
                      ModelTables &model, const RenderContext &drawing, const Settings &settings,
                      SnapshotStart &listCopy);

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
    /// The store changed the conversations: the open conversation is shown again with
    /// its last message selected (the single message only notes it for Back); a new
    /// message (`created`) also redraws the conversation list on Main and focuses it.
    void RefreshAfterStoreChange(bool created);
    /// The conversations were matched to the contacts again (the contacts changed while
    /// running): each row takes its conversation's contact, the selection and the open
    /// conversation stay, and the screen is drawn again. Nothing while the stored list
    /// stands in (the load's completion fills from the model).
    void RefreshAfterContactsChange();
    /// The store's conversations were loaded again: the open conversation is found
    /// again by its contact and number; when it is gone, a conversation screen returns
    /// to Main; else, when `live`, it is shown again.
    void AfterReload(bool live);

private:
    void StepMessage(int delta);
    void SelectMessageRow(int row);
    /// The variable-height list; null when it could not be made.
    ZVMsgList *MessageView() const;
    bool ShowsChat() const;

    QWidget &m_window;
    ChildWindows &m_children;
    Screens &m_screens;
    ReadMarkTimer &m_readMark;
    ModelTables &m_model;
    const RenderContext &m_drawing;
    const Settings &m_settings;
    SnapshotStart &m_listCopy;
    int m_rememberedMessageRow = -1;  // message row selected when the focus went to the reply box
};

}  // namespace zv
