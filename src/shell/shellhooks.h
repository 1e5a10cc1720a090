#pragma once
// Operations the shell calls that other subsystems provide (filling the lists, the
// compose boxes, drawing the screens the main window paints, read marking, and the
// commands they own). Each hook may be empty: the shell then does nothing for it, so
// the program runs before those subsystems are plugged in.
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace zv {

class ComposeBox;
struct Conversation;

struct ShellHooks {
    std::function<void(int conversation, int messageIndex)> fillMessages;  // fill a conversation's messages, selecting one (-1 default)
    std::function<void(ComposeBox &box)> resetComposeBox;                 // empty a box (and put the signature in)
    std::function<bool(const Conversation &, const QString &address)> matchesConversation;  // the conversation's number is the address
    std::function<bool(const QString &name, const QString &address, int *contactId, int *field)> findContact;  // a contact for a name and address
    std::function<void()> readMarkStep;                                    // the read-mark timer fired
    std::function<void(QPainter &, const QRect &)> paintLoading;           // the loading display
    std::function<void(QPainter &, const QRect &)> paintConversationHeader;  // header above the messages
    std::function<void(QPainter &, const QRect &)> paintMessageView;       // the single message
    std::function<void(QPainter &, const QRect &)> paintNewMessageHeader;  // the recipient header
    std::function<void(int delta)> stepMessage;                            // previous (-1) / next (+1) message
    std::function<void()> focusReplyBox;                                   // the messages hand the focus to the reply box
    std::function<void()> openAssociatedItems;                             // the message's numbers and addresses
    std::function<void()> startSystemMessaging;                            // the "Outlook Mail" choice
    std::function<void()> closeSystemMessaging;                            // while the shortcut points here
    std::function<void(QWidget *owner)> openOptions;                       // the Options dialog
};

}  // namespace zv
