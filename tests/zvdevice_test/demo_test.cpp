#include "contacts/contactsconnection.h"
#include "contacts/contactsloader.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "settings/settings.h"
#include "store/folderloader.h"
#include "store/loaderlistener.h"
#include "store/storesession.h"
#include "tempdevice.h"
#include "zvdevicerun.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Keeps the warnings the load shows.
struct WarningRecorder : LoaderListener {
    explicit WarningRecorder(QStringList &boxes) : boxes(boxes) {}
    void LoadProgress() override {}
    void ConversationsLoaded() override {}
    void ShowWarning(QWidget *, const QString &text) override { boxes << text; }
    QWidget *WarningOwner() const override { return nullptr; }
    QStringList &boxes;
};

}  // namespace

// The README's run command starts on this device: it must load into the promised
// mix of conversations without a single error box.
TEST(DemoDevice, LoadsIntoRealisticConversations)
{
    zvtest::TempDevice device;
    const zvtest::ToolRun init = zvtest::RunZvdevice(device, {QStringLiteral("init"), QStringLiteral("--demo")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();

    QStringList boxes;
    ContactTable contacts;
    ASSERT_TRUE(LoadContacts(device.Device().VolumePath(), contacts,
                             [&](const QString &text) { boxes << text; }));
    ContactsConnection connection;
    ASSERT_EQ(StartContactsApp(connection, device.Device().VolumePath(), QSize(240, 320)), S_OK);
    StoreSessionContext context;
    context.env.device = device.Device();
    context.showMessage = [&](QWidget *, const QString &text) { boxes << text; };
    StoreSession session(context);
    ASSERT_TRUE(session.LogOnToStore(nullptr));
    ModelTables model;
    Settings settings;
    ConversationGrouper grouper(model, contacts, connection, settings);
    WarningRecorder warnings(boxes);
    FolderLoader loader(session, model, grouper, &warnings);
    loader.LoadAllMessages(nullptr);
    session.LogOffFromStore();
    StopContactsApp(connection);

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(contacts.Count(), 8);
    EXPECT_GE(model.conversations.Count(), 12);
    EXPECT_LE(model.conversations.Count(), 18);
    int withContact = 0, unknown = 0, unread = 0, outgoing = 0, messages = 0;
    for (const Conversation &c : model.conversations) {
        (c.numberIndex >= 0 ? withContact : unknown)++;
        for (const TextMessage &m : c.messages) {
            ++messages;
            unread += m.unread;
            outgoing += m.kind == MESSAGE_OUTGOING;
        }
    }
    EXPECT_GE(withContact, 8);  // one contact with two numbers has two conversations
    EXPECT_GE(unknown, 3);
    EXPECT_GT(unread, 0);
    EXPECT_EQ(outgoing, 2);
    EXPECT_GE(messages, 200);
    EXPECT_FALSE(loader.SentItemsMissing());
}
