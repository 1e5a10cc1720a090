#include "messagingappwindow.h"

#include "platform/mapi/devicestore.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zvdev {
namespace {

// Each row reads "store / folder (count)": a folder Y in store X holding 3 messages gives "X / Y
// (3)".
QStringList FolderRows(const zv::DeviceFolder &device)
{
    zv::mapi::MapiEnvironment env;
    env.device = device;
    std::unique_ptr<zv::mapi::DeviceStore> store;
    std::vector<zv::mapi::ListedFolder> folders;
    // The || short-circuits, so List runs only after Open succeeded and store is not dereferenced
    // while empty.
    if (zv::mapi::DeviceStore::Open(env, &store) != zv::S_OK || store->List(&folders) != zv::S_OK)
        return {QStringLiteral("(the message store cannot be read)")};
    QStringList rows;
    for (const zv::mapi::ListedFolder &f : folders)
        rows.append(QStringLiteral("%1 / %2 (%3)").arg(f.storeName, f.folderName).arg(f.messages.size()));
    return rows;
}

}  // namespace

MessagingAppWindow::MessagingAppWindow(const zv::DeviceFolder &device, const QString &mailAddress)
{
    setWindowTitle(QStringLiteral("Messaging"));
    resize(240, 320);
    auto *layout = new QVBoxLayout(this);
    if (!mailAddress.isEmpty()) {
        auto *to = new QLabel(QStringLiteral("To: %1").arg(mailAddress), this);
        to->setObjectName(QStringLiteral("to"));
        // Plain text, so an address containing markup characters is shown as typed rather than
        // read as rich text.
        to->setTextFormat(Qt::PlainText);
        layout->addWidget(new QLabel(QStringLiteral("New E-mail"), this));
        layout->addWidget(to);
        layout->addWidget(new QPlainTextEdit(this));
        // The early return keeps the mail form and the folder list from ever appearing together.
        return;
    }
    layout->addWidget(new QLabel(QStringLiteral("Messaging"), this));
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("folders"));
    list->addItems(FolderRows(device));
    // Selects the first row; a store that lists no folders leaves the list empty with nothing
    // selected.
    list->setCurrentRow(0);
    layout->addWidget(list);
}

}  // namespace zvdev
