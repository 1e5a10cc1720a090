// The face that stands in for "Segoe Condensed" decides whether the list rows and the
// conversation titles show whole on the small screens: too wide a face cuts the date
// of "Last Message: ..." and the character counter of a title.
#include "shellfixture.h"

#include "model/conversation.h"
#include "render/conversationrows.h"
#include "render/rendercontext.h"
#include "render/programfonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <gtest/gtest.h>

namespace {

const QString kFace = QStringLiteral("PT Sans Narrow");

// scripts/install-deps.sh installs the face (fonts-paratype); without it the program
// falls back to a wider one and the texts below are cut, so say so plainly.
bool FaceInstalled()
{
    zv::InstallFontSubstitutions();
    return QFontInfo(zv::DescribeFont(20, false, false)).family() == kFace;
}

// The program asks for weights 400 and 600 only: both must come from real faces of the
// chosen family, the bold one visibly heavier (a titles-and-unread distinction).
TEST(ScreenFit, ProgramFaceHasRegularAndBold)
{
    ASSERT_TRUE(FaceInstalled()) << "\"Segoe Condensed\" is not drawn in " << kFace.toStdString()
                                 << ": install fonts-paratype (scripts/install-deps.sh)";
    for (const int height : {20, 26}) {
        SCOPED_TRACE(height);
        zv::Settings settings;
        settings.fontHeight = uint32_t(height);
        const zv::RenderContext context = zv::MakeRenderContext(settings, height == 26 ? QSize(480, 640) : QSize(240, 320));
        const QFontInfo regular(context.listFont);
        const QFontInfo bold(context.titleFont);
        EXPECT_EQ(regular.family(), kFace);
        EXPECT_EQ(bold.family(), kFace);
        EXPECT_LT(regular.weight(), 500);
        EXPECT_GE(bold.weight(), 600);
        EXPECT_NE(regular.styleName(), bold.styleName());  // a face of its own, not a synthesised one
        EXPECT_EQ(QFontInfo(zv::DescribeFont(16, true, false)).family(), kFace);
    }
}

// A conversation row at the list's real width and a conversation title in the real
// title strip, at the default font sizes, show their texts whole.
TEST(ScreenFit, ListRowsAndTitlesFit)
{
    ASSERT_TRUE(FaceInstalled()) << "install fonts-paratype (scripts/install-deps.sh)";
    const struct {
        const char *name;
        QSize screen;
    } screens[] = {{"240x320", {240, 320}}, {"320x240", {320, 240}}, {"480x640", {480, 640}}};
    for (const auto &s : screens) {
        SCOPED_TRACE(s.name);
        zvtest::ShellFixture f(s.screen);
        f.AddConversation(QStringLiteral("Ben Okafor"), QStringLiteral("+15552013344"));
        f.LoadComplete();
        const zv::RenderContext context = zv::MakeRenderContext(f.settings, s.screen);

        zv::Conversation ben;
        ben.name = QStringLiteral("Ben Okafor");
        ben.number = QStringLiteral("+15552013344");
        ben.numberIndex = 0;
        zv::TextMessage last;
        last.time.month = 12;
        last.time.day = 16;
        last.time.hour = 16;
        last.time.minute = 44;
        last.unread = 0;
        ben.messages.Append(last);
        const int rowWidth = f.Window().Children().conversationList->viewport()->width();
        EXPECT_LE(zv::ConversationRowTextRight(context, ben, rowWidth), rowWidth) << "row " << rowWidth;

        const QString title = QStringLiteral("Ben Okafor +15552013344 [12/160]");
        f.Window().SetTitle(title);
        const QLabel *strip = nullptr;
        for (const QLabel *label : f.Window().findChildren<QLabel *>())
            if (label->text() == title)
                strip = label;
        ASSERT_NE(strip, nullptr);
        EXPECT_LE(QFontMetrics(strip->font()).horizontalAdvance(title), strip->contentsRect().width());
    }
}

}  // namespace
