/*
 * Builds a device with zvdevice init --demo and loads it the way the program does: contacts into a
 * table, the contacts app started, a store session logged on, and all messages loaded through a
 * conversation grouper into model tables. Error boxes are recorded as text instead of shown. After
 * logging off and stopping the contacts app, it counts conversations with and without a matched
 * contact, unread and outgoing messages and all messages, and checks each total lies in the range
 * the demo data is meant to give.
 */
#include "boxtextrecorder.h"
#include "contacts/contactsconnection.h"
#include "contacts/contactsloader.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "settings/settings.h"
#include "store/folderloader.h"
#include "store/storesession.h"
#include "tempdevice.h"
#include "zvdevicerun.h"

#include <gtest/gtest.h>

using namespace zv;

// The README's run command starts on this device: it must load into the promised
// mix of conversations without a single error box.
TEST(DemoDevice, LoadsIntoRealisticConversations)
{
    zvtest::TempDevice device;
    const zvtest::ToolRun init = zvtest::RunZvdevice(device, {QStringLiteral("init"), QStringLiteral("--demo")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();

    QStringList boxes;
    zvtest::BoxTextRecorder boxHost(boxes);
    ContactTable contacts;
    ASSERT_TRUE(LoadContacts(device.Device().VolumePath(), contacts, &boxHost, nullptr));
    ContactsConnection connection;
    // The grouper needs the loaded contact table and the running contacts connection, so both come
    // before the session.
    ASSERT_EQ(StartContactsApp(connection, device.Device().VolumePath(), QSize(240, 320)), S_OK);
    StoreSessionContext context;
    context.env.device = device.Device();
    context.boxes = &boxHost;
    StoreSession session(context);
    ASSERT_TRUE(session.LogOnToStore(nullptr));
    ModelTables model;
    Settings settings;
    ConversationGrouper grouper(model, contacts, connection, settings);
    FolderLoader loader(session, model, grouper, nullptr, &boxHost);
    loader.LoadAllMessages(nullptr);
    // Logging off and stopping the contacts app come before the checks, which read only the model,
    // the contact table and the recorded boxes.
    session.LogOffFromStore();
    StopContactsApp(connection);

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(contacts.Count(), 8);
    EXPECT_GE(model.conversations.Count(), 12);
    EXPECT_LE(model.conversations.Count(), 18);
    int withContact = 0, unknown = 0, unread = 0, outgoing = 0, messages = 0;
    // A conversation counts as matched to a contact when its numberIndex is non-negative, and as
    // unknown otherwise.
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
    // The demo data must include sent items, so the loader never reports them missing.
    EXPECT_FALSE(loader.SentItemsMissing());
}
