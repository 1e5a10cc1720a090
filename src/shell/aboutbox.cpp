#include "shell/aboutbox.h"

#include "resources/bitmaps.h"
#include "resources/stringtable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

AboutBox::AboutBox(MessageBoxHost &, QWidget *owner) : FullScreenDialog(owner)
{
    m_ready = SetUpDialog(102, false);
    SetTitle(LoadResourceString(1));
    auto *layout = new QVBoxLayout(Content());
    auto *icon = new QLabel(Content());
    icon->setPixmap(LoadTransparentBitmap(103));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QStringLiteral("Version 1.20"), Content());
    text->setObjectName(QStringLiteral("version"));
    text->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(text);
    layout->addStretch();
}

int AboutBox::exec()
{
    if (!m_ready)
        return -1;
    return FullScreenDialog::exec();
}

}  // namespace zv
