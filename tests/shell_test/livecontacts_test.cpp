// Contacts written into the contacts volume by another process while the program runs
// (the contacts sync) reach the conversation list without a restart.
#include "shell/app.h"

#include "model/conversationpartyname.h"
#include "model/modeltables.h"
#include "platform/pim/contactsourcewriter.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"
#include "shell/childwindows.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"
#include "shell/screens.h"
#include "conversationbuilder.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray RedSquare()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

zv::SourcedContact Card(const QString &uid, const QString &first, const QString &last, const QString &mobile)
{
    zv::SourcedContact card;
    card.uid = uid;
    card.record.sortName = last + QStringLiteral(", ") + first;
    card.record.firstName = first;
    card.record.lastName = last;
    card.record.mobileTelephoneNumber = mobile;
    return card;
}

// What the list shows for the conversation with `number`: its title's contact name,
// the number field it was matched by (-1: no contact), and whether the row's data
// follows the model.
struct Shown {
    QString contactName;
    int numberIndex = -1;
    bool rowFollows = false;
};

Shown ShownFor(zv::App &app, const QString &number)
{
    Shown shown;
    zv::ModelTables &model = app.Subsystems().Objects().model;
    QListView *list = app.Window()->Parts().children.conversationList;
    zv::ModelLock guard(model.lock);
    for (int i = 0; i < model.conversations.Count(); ++i) {
        const zv::Conversation &c = model.conversations.At(i);
        if (c.number != number)
            continue;
        shown.contactName = zv::ConversationContactName(c);
        shown.numberIndex = c.numberIndex;
        shown.rowFollows = list && zv::RowItemData(*list, i) == c.contactId &&
                           zv::RowImageIndex(*list, i) == c.numberIndex;
    }
    return shown;
}

// The program running on a device the test fills first.
class LiveContacts : public ::testing::Test {
protected:
    // Starts the program on `device` and waits until its load completed.
    void StartProgram()
    {
        app = std::make_unique<zv::App>(QStringList{QStringLiteral("--device"), device.Device().Path()}, boxes);
        int code = 0;
        ASSERT_TRUE(app->CheckInstance(&code));
        ASSERT_TRUE(app->StartUp()) << app->FailedStep().toStdString();
        ASSERT_TRUE(zvtest::WaitFor([&] { return app->Window()->Parts().screens.LoadCompleted(); }));
    }

    zvtest::TempDevice device;
    zv::MessageBoxRecorder boxes;
    std::unique_ptr<zv::App> app;  // made by StartProgram
};

}  // namespace

// A bare-number conversation (the text came without a sender name) takes the name and
// picture of a contact the sync adds for its number, then loses them when the sync
// removes it; a conversation with a real name that the contact does not fit stays as
// it was, and the selection stays on its row throughout.
TEST_F(LiveContacts, SyncedContactNamesABareNumberWithoutARestart)
{
    zvtest::ConversationBuilder()
        .Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("+15550100"))
        .Received(QStringLiteral("+15550199"), QStringLiteral("+15550199"), QStringLiteral("who is this"), 2)
        .Received(QStringLiteral("+15550177"), QStringLiteral("Bob Ray"), QStringLiteral("hi"), 1)
        .WriteTo(device);

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    QListView *list = app->Window()->Parts().children.conversationList;
    ASSERT_TRUE(list);
    // The selection stands on Bob's row, which the contacts change does not touch.
    int bobRow = -1;
    {
        zv::ModelTables &model = app->Subsystems().Objects().model;
        zv::ModelLock guard(model.lock);
        for (int i = 0; i < model.conversations.Count(); ++i) {
            if (model.conversations.At(i).number == QStringLiteral("+15550177"))
                bobRow = i;
        }
    }
    ASSERT_GE(bobRow, 0);
    zv::SelectRow(*list, bobRow);
    const int selectedItem = zv::RowItemData(*list, bobRow);
    EXPECT_TRUE(ShownFor(*app, QStringLiteral("+15550199")).contactName.isEmpty());

    zv::ContactSourceWriter writer;
    ASSERT_EQ(writer.Open(device.Device().FilePath(QStringLiteral("pim.vol"))), zv::S_OK);
    zv::SourcedContact cid = Card(QStringLiteral("cid"), QStringLiteral("Cid"), QStringLiteral("Roe"),
                                  QStringLiteral("+1 555 0199"));
    cid.record.picture = RedSquare();
    zv::ContactSourceBatch batch;
    batch.current = {cid, Card(QStringLiteral("dee"), QStringLiteral("Dee"), QStringLiteral("Fox"),
                               QStringLiteral("+15550177"))};
    ASSERT_EQ(writer.Apply(QStringLiteral("folder:test"), batch), zv::S_OK);

    ASSERT_TRUE(zvtest::WaitFor([&] { return ShownFor(*app, QStringLiteral("+15550199")).contactName == "Cid Roe"; }));
    const Shown named = ShownFor(*app, QStringLiteral("+15550199"));
    EXPECT_EQ(named.numberIndex, 2) << "the mobile number";
    EXPECT_TRUE(named.rowFollows);
    int contactId = 0;
    {
        zv::ModelTables &model = app->Subsystems().Objects().model;
        zv::ModelLock guard(model.lock);
        for (const zv::Conversation &c : model.conversations) {
            if (c.number == QStringLiteral("+15550199"))
                contactId = c.contactId;
        }
    }
    EXPECT_FALSE(app->Subsystems().Objects().drawing.contactPicture(contactId).isNull());
    const Shown bob = ShownFor(*app, QStringLiteral("+15550177"));
    EXPECT_EQ(bob.numberIndex, -1) << "Dee Fox does not fit the name Bob Ray";
    EXPECT_TRUE(bob.contactName.isEmpty());
    EXPECT_EQ(zv::SelectedRow(list), bobRow);
    EXPECT_EQ(zv::RowItemData(*list, bobRow), selectedItem);

    zv::ContactSourceBatch removal;
    removal.removed = {QStringLiteral("cid")};
    ASSERT_EQ(writer.Apply(QStringLiteral("folder:test"), removal), zv::S_OK);
    ASSERT_TRUE(zvtest::WaitFor([&] { return ShownFor(*app, QStringLiteral("+15550199")).numberIndex == -1; }));
    const Shown gone = ShownFor(*app, QStringLiteral("+15550199"));
    EXPECT_TRUE(gone.contactName.isEmpty());
    EXPECT_TRUE(gone.rowFollows);
    EXPECT_EQ(zv::SelectedRow(list), bobRow);
}

// The same through the sync itself: `zvdevice contacts-sync` follows a vCard folder, and
// a card saved there the way editors save (a temporary file renamed over the name)
// names the bare-number conversation of the running program.
TEST_F(LiveContacts, CardSavedInASyncedFolderNamesABareNumber)
{
    zvtest::ConversationBuilder()
        .Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("+15550100"))
        .Received(QStringLiteral("+15550199"), QStringLiteral("+15550199"), QStringLiteral("who is this"), 1)
        .WriteTo(device);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto zvdevice = [&](const QStringList &args) {
        QProcess process;
        process.start(QStringLiteral(ZVDEVICE_PATH), QStringList{"--device", device.Device().Path()} + args);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    ASSERT_TRUE(zvdevice({"contacts-source", "add", "folder", folder.path()}));

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(ShownFor(*app, QStringLiteral("+15550199")).contactName.isEmpty());

    QProcess sync;
    sync.setProcessChannelMode(QProcess::ForwardedChannels);
    sync.start(QStringLiteral(ZVDEVICE_PATH), {"--device", device.Device().Path(), "contacts-sync"});
    ASSERT_TRUE(sync.waitForStarted(30000));
    QFile card(folder.filePath(QStringLiteral(".eve.vcf.tmp")));
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:eve\r\nN:Orr;Eve;;;\r\nFN:Eve Orr\r\n"
               "TEL;TYPE=CELL:+1 555 0199\r\nEND:VCARD\r\n");
    card.close();
    ASSERT_TRUE(QFile::rename(card.fileName(), folder.filePath(QStringLiteral("eve.vcf"))));

    const bool named = zvtest::WaitFor(
        [&] { return ShownFor(*app, QStringLiteral("+15550199")).contactName == QStringLiteral("Eve Orr"); }, 60000);
    sync.terminate();
    EXPECT_TRUE(sync.waitForFinished(30000));
    EXPECT_EQ(sync.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sync.exitCode(), 0);
    ASSERT_TRUE(named) << "shown: " << ShownFor(*app, QStringLiteral("+15550199")).contactName.toStdString();
    EXPECT_TRUE(ShownFor(*app, QStringLiteral("+15550199")).rowFollows);
}
