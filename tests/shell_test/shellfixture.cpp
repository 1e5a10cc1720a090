/*
 * Builds a shell test fixture: a main window at the given screen size, with any given contacts
 * first written to the device's contact volume and loaded, then the child windows, settings,
 * compose boxes, layout and fonts created in the order the constructor lists. The helpers add a
 * conversation to both the model and the list, deliver the load-complete event, and read the
 * current soft-key bar's menu id.
 */
#include "shellfixture.h"

#include "platform/pim/pimvolumewriter.h"
#include "resources/controlids.h"
#include "render/softkeybar.h"

#include <QCoreApplication>
#include <QListView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace zvtest {

ShellFixture::ShellFixture(QSize screen, const std::vector<zv::PimContactRecord> &contacts)
{
    zv::MainWindow &window = program.CreateMainWindow(screen);
    program.ApplyLargeScreenMetrics();
    // The volume is written and contacts are loaded only when some are given.
    if (!contacts.empty()) {
        zv::PimVolumeWriter writer;
        EXPECT_EQ(writer.Open(device.Device().VolumePath()), zv::S_OK);
        writer.Begin();
        for (const zv::PimContactRecord &contact : contacts)
            writer.AddContact(contact);
        writer.Commit();
        program.LoadContacts();
    }
    window.show();
    window.CreateChildWindows();
    program.StartContacts();
    program.LoadSettings();
    window.CreateComposeBoxes();
    window.Parts().frame.LayoutScreens();
    window.CreateFonts();
    program.CreateFonts();
}

void ShellFixture::AddConversation(const QString &name, const QString &number)
{
    zv::Conversation conversation;
    conversation.name = name;
    conversation.number = number;
    // The row returned by Append is stored under ItemDataRole, tying the list item to its model
    // record.
    const int row = model.conversations.Append(conversation);
    auto *list = static_cast<QStandardItemModel *>(Window().Parts().children.conversationList->model());
    auto *item = new QStandardItem(name);
    item->setData(row, zv::ItemDataRole);
    list->appendRow(item);
}

void ShellFixture::LoadComplete()
{
    // sendEvent delivers synchronously, so tests can check the chosen screen as soon as this
    // returns.
    QEvent event(static_cast<QEvent::Type>(zv::MSG_LOAD_COMPLETE));
    QCoreApplication::sendEvent(&Window(), &event);
}

int ShellFixture::BarMenu()
{
    // Gives 0 when no bar is current.
    return Window().Parts().bars.Current() ? Window().Parts().bars.Current()->MenuId() : 0;
}

}  // namespace zvtest
