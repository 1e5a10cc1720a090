#include "shell/aboutbox.h"

#include "render/programfonts.h"
#include "resources/bitmaps.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

AboutBox::AboutBox(MessageBoxHost &, QWidget *owner) : FullScreenDialog(owner)
{
    m_ready = SetUpDialog(MENU_DONE, false);
    SetTitle(LoadResourceString(IDS_APP_TITLE));
    auto *layout = new QVBoxLayout(Content());
    auto *icon = new QLabel(Content());
    icon->setObjectName(QStringLiteral("icon"));
    // The icon and text follow the screen class as the lists do: on a large screen the
    // 32-pixel icon is drawn at twice its size and the text in the large list font.
    const int scale = Metrics().dialogArtworkScale;
    QPixmap picture = LoadTransparentBitmap(IDB_PROGRAM_ICON);
    if (scale != 1 && !picture.isNull())
        picture = picture.scaled(picture.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation);
    icon->setPixmap(picture);
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QStringLiteral("Version 1.20"), Content());
    text->setObjectName(QStringLiteral("version"));
    text->setFont(DescribeFont(Metrics().titleFontHeight, false, false));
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
