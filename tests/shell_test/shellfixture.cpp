#include "shellfixture.h"

#include "shell/softkeybar.h"

#include <QCoreApplication>
#include <QListView>
#include <QStandardItemModel>

namespace zvtest {

ShellFixture::ShellFixture(QSize screen)
    : registry(device.FilePath("registry.db")), store(registry)
{
    m_window = std::make_unique<zv::MainWindow>(
        zv::ShellContext{settings, store, model, boxes, request}, screen);
    settings.fontHeight = uint32_t(m_window->Metrics().fontHeightDefault);
    m_window->show();
    m_window->CreateChildWindows();
    store.LoadSettings(settings);
    m_window->CreateComposeBoxes();
    m_window->LayoutScreens();
    m_window->CreateFonts();
}

void ShellFixture::AddConversation(const QString &name, const QString &number)
{
    zv::Conversation conversation;
    conversation.name = name;
    conversation.number = number;
    const int row = model.conversations.Append(conversation);
    auto *list = static_cast<QStandardItemModel *>(m_window->Children().conversationList->model());
    auto *item = new QStandardItem(name);
    item->setData(row, Qt::UserRole);
    list->appendRow(item);
}

void ShellFixture::LoadComplete()
{
    QEvent event(static_cast<QEvent::Type>(zv::MSG_LOAD_COMPLETE));
    QCoreApplication::sendEvent(m_window.get(), &event);
}

int ShellFixture::BarMenu() const
{
    return m_window->CurrentBar() ? m_window->CurrentBar()->MenuId() : 0;
}

}  // namespace zvtest
