// The face that stands in for "Segoe Condensed" decides whether the list rows and the
// conversation titles show whole on the small screens: too wide a face cuts the date
// of "Last Message: ..." and the character counter of a title.
#include "shellfixture.h"

#include "model/conversation.h"
#include "render/conversationrows.h"
#include "render/rendercontext.h"
#include "render/programfonts.h"
#include "render/renderdevice.h"
#include "render/textfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPainter>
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
        const int rowWidth = f.Window().Parts().children.conversationList->viewport()->width();
        EXPECT_LE(zv::ConversationRowTextRight(context, ben, rowWidth), rowWidth) << "row " << rowWidth;

        const QString title = QStringLiteral("Ben Okafor +15552013344 [12/160]");
        f.Window().Parts().frame.SetTitle(title);
        const QLabel *strip = nullptr;
        for (const QLabel *label : f.Window().findChildren<QLabel *>())
            if (label->text() == title)
                strip = label;
        ASSERT_NE(strip, nullptr);
        EXPECT_LE(QFontMetrics(strip->font()).horizontalAdvance(title), strip->contentsRect().width());
    }
}

// The time is what a conversation row's second line is for: read or unread (bold,
// behind the status icon), the line ends inside the row on every screen, drawn smaller
// when it must be, but never below 11 pixels.
TEST(ScreenFit, ConversationRowsShowTheWholeTime)
{
    ASSERT_TRUE(FaceInstalled()) << "install fonts-paratype (scripts/install-deps.sh)";
    for (const QSize screen : {QSize(176, 220), QSize(240, 320), QSize(320, 240), QSize(480, 640)}) {
        zvtest::ShellFixture f(screen);
        f.AddConversation(QStringLiteral("Ben Okafor"), QStringLiteral("+15552013344"));
        f.LoadComplete();
        const zv::RenderContext context = zv::MakeRenderContext(f.settings, screen);
        const int rowWidth = f.Window().Parts().children.conversationList->viewport()->width();
        for (const bool unread : {false, true}) {
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << (unread ? " unread" : " read"));
            zv::Conversation ben;
            ben.name = QStringLiteral("Ben");
            ben.number = QStringLiteral("+15552013344");
            zv::TextMessage last;
            last.time.month = 12;
            last.time.day = 16;
            last.time.hour = 23;
            last.time.minute = 58;
            last.unread = unread ? 1 : 0;
            ben.messages.Append(last);
            EXPECT_LE(zv::ConversationRowTextRight(context, ben, rowWidth), rowWidth) << "row " << rowWidth;
        }
    }
    // A text that fits keeps its size; one too long for any size gets the smallest.
    zv::Settings settings;
    const zv::RenderContext context = zv::MakeRenderContext(settings, QSize(240, 320));
    QPixmap scratch(1, 1);
    QPainter painter(&scratch);
    zv::RenderDevice device(context, painter);
    const QString text = QStringLiteral("Last Message: 12/16 11:58p");
    EXPECT_EQ(zv::FontThatFits(device, text, 20, true, 1000), zv::DescribeFont(20, true, false));
    EXPECT_EQ(zv::FontThatFits(device, text, 20, true, 10), zv::DescribeFont(zv::kSmallestFittedFontHeight, true, false));
    const QFont fitted = zv::FontThatFits(device, text, 20, false, 120);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), 120);
    EXPECT_LT(QFontMetrics(fitted).height(), 20);
}

}  // namespace
