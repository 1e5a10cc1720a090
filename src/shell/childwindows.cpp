#include "shell/childwindows.h"

#include "compose/composebox.h"
#include "dialogs/chooserlist.h"
#include "contacts/contacticons.h"
#include "render/colorshade.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"
#include "resources/stringtable.h"
#include "settings/settings.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>

namespace zv {
namespace {

template <typename W>
W *Tag(W *widget, int id, const char *name)
{
    widget->setProperty(kControlIdProperty, id);
    widget->setObjectName(QString::fromLatin1(name));
    widget->hide();
    return widget;
}

QListView *MakeList(QWidget *client, int id, const char *name)
{
    auto *list = Tag(new QListView(client), id, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(new QStandardItemModel(list));
    return list;
}

// The e-mail chooser: two rows drawn as every chooser row is (the theme's colours, so
// they read in the dark themes too), 18 x 20 icons (36 x 40 on large screens), the
// first row selected.
QListView *MakeMailChooser(QWidget *client, const RenderContext &context, const LayoutMetrics &metrics)
{
    auto *list = Tag(new ChooserList(context, MailChooserIcons(metrics), client),
                     IDC_MAIL_CHOOSER_LIST, "IDC_MAIL_CHOOSER_LIST");
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->AddRow(LoadResourceString(IDS_APP_TITLE), 0, 0);
    list->AddRow(QStringLiteral("Outlook Mail"), 1, 0);
    list->SelectRow(0);
    return list;
}

}  // namespace

QWidget *ChildWindows::ById(int id) const
{
    switch (id) {
    case IDC_CONVERSATION_LIST: return conversationList;
    case IDC_MESSAGE_LIST: return messageList;
    case IDC_REPLY_BOX: return replyBox;
    case IDC_MAIL_CHOOSER_LIST: return mailChooserList;
    case IDC_NEW_MESSAGE_BOX: return newMessageBox;
    case IDC_MESSAGE_VIEW: return messageView;
    default: return nullptr;
    }
}

void ChildWindowFactory::CreateLists(ChildWindows &children, QWidget *client, ModelTables &model,
                                     const RenderContext &context, const LayoutMetrics &metrics,
                                     MessageBoxHost &boxes, FaultPlan *faults)
{
    children.mailChooserList = MakeMailChooser(client, context, metrics);
    children.messageList = MakeList(client, IDC_MESSAGE_LIST, "IDC_MESSAGE_LIST");
    children.messageView = ZVMsgList::Create(*client, model, context, &boxes, faults);
    if (!children.messageView) {
        // The conversation screen still works in the list formats.
        children.messageView = Tag(new QWidget(client), IDC_MESSAGE_VIEW, "IDC_MESSAGE_VIEW");
        children.messageView->setFocusPolicy(Qt::StrongFocus);
    }
    children.conversationList = MakeList(client, IDC_CONVERSATION_LIST, "IDC_CONVERSATION_LIST");
}

void ChildWindowFactory::CreateComposeBoxes(ChildWindows &children, QWidget *client,
                                            const Settings &settings)
{
    const bool wrap = settings.wordWrap != 0;
    children.replyBox = Tag(new ComposeBox(IDC_REPLY_BOX, wrap, client), IDC_REPLY_BOX, "IDC_REPLY_BOX");
    children.newMessageBox =
        Tag(new ComposeBox(IDC_NEW_MESSAGE_BOX, wrap, client), IDC_NEW_MESSAGE_BOX, "IDC_NEW_MESSAGE_BOX");
    for (ComposeBox *box : {children.replyBox, children.newMessageBox})
        box->SetAutoCaps(settings.autoCaps != 0);
}

int ChildWindowFactory::ControlId(const QWidget *widget)
{
    if (!widget)
        return -1;
    const QVariant id = widget->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : -1;
}

void ChildWindowFactory::ApplyEditColours(const ChildWindows &children, const Settings &settings)
{
    // A light theme text colour would vanish on the boxes' white background: then the
    // system's text colour stays. The boxes keep their own background.
    const ColorRef text = settings.theme.textColor;
    const bool light = IsLightColor(text);
    for (ComposeBox *box : {children.replyBox, children.newMessageBox}) {
        if (!box)
            continue;
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, light ? QApplication::palette().color(QPalette::Text) : ToQColor(text));
        box->setPalette(pal);
    }
    // The owner-drawn lists paint their rows; the area below the last row is the list's
    // own background, which takes the theme's background so a short list (a new,
    // empty device) is not half white in a dark theme.
    for (QListView *list : {children.conversationList, children.messageList, children.mailChooserList}) {
        if (!list)
            continue;
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, ToQColor(settings.theme.backColor));
        list->setPalette(pal);
    }
}

}  // namespace zv
