// The variable-height message list: its scroll position must always match the items
// above the top one, the selection keys must never strand the user, and the cached
// heights must be measured again when the font changes.
#include "platform/core/faultplan.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/colorshade.h"
#include "render/zvmsglist.h"
#include "renderfixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace zv;

namespace {

struct MsgListTest : testing::Test {
    Settings settings = zvtest::ThemedSettings(0);
    RenderContext context = zvtest::TestContext(settings, {240, 320});
    ModelTables model;
    ZVMsgList list{model, context};

    // A conversation of `count` short messages, with `tall` (if any) long enough to be
    // taller than the control.
    void Fill(int count, int tall = -1, int height = 200)
    {
        Conversation c;
        c.firstName = QStringLiteral("Anna");
        for (int i = 0; i < count; ++i) {
            QString body = QStringLiteral("message %1").arg(i);
            if (i == tall)
                body = QString(QStringLiteral("long words wrap over many lines ")).repeated(30);
            c.messages.Append(zvtest::MakeMessage(i % 2, body));
        }
        model.conversations.Append(c);
        list.resize(240, height);
        list.SetCurrentConversation(0);
        list.PrepareMessageList();
    }
    int SumAbove(int k)
    {
        int sum = 0;
        for (int i = 0; i < k; ++i)
            sum += list.MessageItemHeight(i);
        return sum;
    }
    void ExpectInvariant()
    {
        EXPECT_EQ(list.ScrollPosition(), SumAbove(list.TopItem()));
        EXPECT_EQ(list.VerticalScrollBar()->value(), std::min(list.ScrollPosition(), list.ScrollMaximum()));
    }
    void Key(Qt::Key key) { QTest::keyClick(&list, key); }
};

}  // namespace

TEST_F(MsgListTest, AllItemsFitNeverScroll)
{
    Fill(3, -1, 300);
    QSignalSpy reply(&list, &ZVMsgList::replyFocusRequested);
    EXPECT_EQ(list.ScrollMaximum(), 0);
    EXPECT_FALSE(list.ScrollLineDown());
    list.VerticalScroll(3);
    EXPECT_EQ(list.TopItem(), 0);

    Key(Qt::Key_Down);  // nothing selected: the first message, at the very top
    EXPECT_EQ(list.SelectedMessage(), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(list.SelectedMessage(), 2);
    EXPECT_EQ(list.TopItem(), 0);
    EXPECT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(reply.count(), 0);
    Key(Qt::Key_Down);  // on the last message: to the reply box
    EXPECT_EQ(list.SelectedMessage(), 2);
    EXPECT_EQ(reply.count(), 1);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(list.SelectedMessage(), 0);
    Key(Qt::Key_Up);    // on the first message: to the reply box
    EXPECT_EQ(list.SelectedMessage(), 0);
    EXPECT_EQ(reply.count(), 2);
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    EXPECT_EQ(reply.count(), 4);
}

TEST_F(MsgListTest, KeysKeepSelectionVisibleAndPositionInStep)
{
    Fill(30);
    const int total = SumAbove(30);
    EXPECT_EQ(list.ScrollMaximum(), total - list.height());
    QSignalSpy changed(&list, &ZVMsgList::selectedMessageChanged);
    for (int i = 0; i < 30; ++i) {
        Key(Qt::Key_Down);
        SCOPED_TRACE(i);
        EXPECT_EQ(list.SelectedMessage(), i);
        EXPECT_TRUE(list.ItemFullyVisible(i));
        ExpectInvariant();
    }
    EXPECT_EQ(changed.count(), 30);
    EXPECT_GT(list.TopItem(), 0);
    EXPECT_GE(list.ScrollPosition(), list.ScrollMaximum());  // the newest at the bottom edge
    for (int i = 28; i >= 0; --i) {
        Key(Qt::Key_Up);
        SCOPED_TRACE(i);
        EXPECT_EQ(list.SelectedMessage(), i);
        EXPECT_TRUE(list.ItemFullyVisible(i));
        ExpectInvariant();
    }
    EXPECT_EQ(list.TopItem(), 0);
    EXPECT_EQ(list.ScrollPosition(), 0);
}

TEST_F(MsgListTest, ScrollBarStepsOneItemAndStopsAtTheMaximum)
{
    Fill(30);
    int steps = 0;
    while (list.ScrollLineDown())
        ++steps;
    ExpectInvariant();
    // It stops at the first top item from which the rest fits, as ScrollToLastItem does.
    const int rest = SumAbove(30) - list.ScrollPosition();
    EXPECT_LE(rest, list.height());
    EXPECT_GT(rest + list.MessageItemHeight(list.TopItem() - 1), list.height());
    EXPECT_EQ(list.TopItem(), steps);

    // Arrows and page areas move one item; dragging the thumb moves nothing.
    QScrollBar *bar = list.VerticalScrollBar();
    const int top = list.TopItem();
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(list.TopItem(), top - 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(list.TopItem(), top - 2);
    ExpectInvariant();
    bar->setSliderPosition(3);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(list.TopItem(), top - 2);
    ExpectInvariant();
    list.ScrollToItem(0);
    list.ScrollLineUp();  // at the top: nothing
    EXPECT_EQ(list.TopItem(), 0);
    ExpectInvariant();
}

TEST_F(MsgListTest, ItemTallerThanTheControl)
{
    Fill(5, 2);
    ASSERT_GT(list.MessageItemHeight(2), list.height());
    EXPECT_TRUE(list.ItemFullyVisible(2, 2));  // the top item counts as visible
    EXPECT_FALSE(list.ItemFullyVisible(2, 1));
    EXPECT_FALSE(list.ItemFullyVisible(3, 2));
    EXPECT_FALSE(list.ItemFullyVisible(1, 2)); // before the top
    EXPECT_FALSE(list.ItemFullyVisible(9, 0)); // past the end

    list.SetSelectedMessage(1);
    Key(Qt::Key_Down);  // selects the tall item: it scrolls to the top
    EXPECT_EQ(list.SelectedMessage(), 2);
    EXPECT_EQ(list.TopItem(), 2);
    ExpectInvariant();
    Key(Qt::Key_Down);  // the next one scrolls into view as far as allowed
    EXPECT_EQ(list.SelectedMessage(), 3);
    EXPECT_TRUE(list.ItemFullyVisible(3) || list.TopItem() == 2);
    ExpectInvariant();

    // The last message taller than the control: it becomes the top item itself.
    model.conversations.Clear();
    Fill(4, 3);
    list.SetSelectedMessage(3);
    list.ScrollToLastItem();
    EXPECT_EQ(list.TopItem(), 3);
    ExpectInvariant();
}

TEST_F(MsgListTest, ScrollToLastItemShowsTheLastWholeWithTheSmallestTop)
{
    Fill(30);
    list.SetSelectedMessage(10);
    list.ScrollToLastItem();  // only when the last message is selected
    EXPECT_EQ(list.TopItem(), 0);
    list.SetSelectedMessage(29);
    list.ScrollToLastItem();
    const int top = list.TopItem();
    EXPECT_TRUE(list.ItemFullyVisible(29, top));
    EXPECT_FALSE(list.ItemFullyVisible(29, top - 1));
    ExpectInvariant();
    list.ScrollToItem(7);
    EXPECT_EQ(list.TopItem(), 7);
    ExpectInvariant();
}

TEST_F(MsgListTest, ClicksSelectItemsAndDoubleClickOpens)
{
    Fill(3, -1, 300);
    QSignalSpy open(&list, &ZVMsgList::openMessageRequested);
    const int second = list.MessageItemHeight(0) + 2;
    EXPECT_TRUE(list.HitTest({20, second}));
    EXPECT_EQ(list.SelectedMessage(), 1);
    EXPECT_FALSE(list.HitTest({20, 290}));  // below the last item
    EXPECT_FALSE(list.HitTest({list.ItemWidth() + 2, 5}));  // on the scroll bar
    EXPECT_EQ(list.SelectedMessage(), 1);

    QTest::mouseDClick(&list, Qt::LeftButton, {}, QPoint(20, 290));
    EXPECT_EQ(open.count(), 0);
    QTest::mouseDClick(&list, Qt::LeftButton, {}, QPoint(20, 3));
    EXPECT_EQ(list.SelectedMessage(), 0);
    EXPECT_EQ(open.count(), 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(open.count(), 2);
}

TEST_F(MsgListTest, HeightsAreCachedAndMeasuredAgainAfterOptions)
{
    Fill(4);
    const int before = list.MessageItemHeight(1);
    for (const TextMessage &m : model.conversations.At(0).messages)
        EXPECT_GT(m.cachedHeight, 0);  // all measured in one pass
    MakeProgramFonts(context, 28);
    EXPECT_EQ(list.MessageItemHeight(1), before);  // still the cached value
    model.conversations.ResetCachedHeights();      // what leaving Options does
    list.PrepareMessageList();
    EXPECT_GT(list.MessageItemHeight(1), before);
    EXPECT_EQ(model.conversations.At(0).messages.At(3).cachedHeight, list.MessageItemHeight(1));  // same kind, same text width
}

TEST_F(MsgListTest, WithoutConversationNothingHarmfulHappens)
{
    list.resize(240, 200);
    QSignalSpy open(&list, &ZVMsgList::openMessageRequested);
    list.PrepareMessageList();
    EXPECT_EQ(list.ScrollMaximum(), 0);
    EXPECT_FALSE(list.HitTest({10, 10}));
    EXPECT_EQ(list.MessageItemHeight(0), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(open.count(), 0);
    const QImage image = list.grab().toImage();
    EXPECT_EQ(zvtest::PixelRef(image, 5, 5), settings.theme.altBackColor);
    EXPECT_FALSE(list.ItemFullyVisible(0, 0));

    // An empty conversation: no items, nothing to select.
    model.conversations.Append(Conversation());
    list.SetCurrentConversation(0);
    list.PrepareMessageList();
    EXPECT_EQ(list.ScrollMaximum(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(list.SelectedMessage(), -1);
}

TEST_F(MsgListTest, PaintsItemsInTheirColours)
{
    Fill(3, -1, 300);
    list.SetSelectedMessage(1);
    const QImage image = list.grab().toImage();
    const int h0 = list.MessageItemHeight(0);
    const int h1 = list.MessageItemHeight(1);
    // Message 0 is sent: backColor inside its rectangle outline (BORDER 2).
    EXPECT_EQ(zvtest::PixelRef(image, list.ItemWidth() - 10, h0 / 2), settings.theme.backColor);
    // Message 1 is selected: upper half CLRSEL (SELSTYLE 2).
    EXPECT_EQ(zvtest::PixelRef(image, list.ItemWidth() - 10, h0 + 3), settings.theme.selectionColor);
    EXPECT_EQ(zvtest::PixelRef(image, list.ItemWidth() - 10, h0 + h1 - 6),
              ShadeDarker(settings.theme.selectionColor, 15));
    // Below the items: altBackColor.
    EXPECT_EQ(zvtest::PixelRef(image, 10, 290), settings.theme.altBackColor);
}

TEST(MsgListCreate, IsAHiddenChildWithItsIdOrReportsTheFailure)
{
    Settings settings;
    RenderContext context = zvtest::TestContext(settings, {240, 320});
    ModelTables model;
    QWidget mainWindow;
    mainWindow.resize(240, 320);
    MessageBoxRecorder boxes;
    ZVMsgList *list = ZVMsgList::Create(mainWindow, model, context, &boxes);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), &mainWindow);
    EXPECT_EQ(list->property("controlId").toInt(), 8000);
    EXPECT_FALSE(list->isVisibleTo(&mainWindow));
    EXPECT_EQ(list->size(), QSize(240, 320));
    EXPECT_TRUE(boxes.Boxes().isEmpty());

    FaultPlan faults{kZVMsgListFaultPoints};
    faults.Fail("ZVMsgList.Create");
    QWidget client(&mainWindow);  // the box belongs to the window, not the control's parent
    EXPECT_EQ(ZVMsgList::Create(client, model, context, &boxes, &faults), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Error: Variable Message List Creation Error."));
    EXPECT_EQ(boxes.Boxes()[0].owner, &mainWindow);
    EXPECT_EQ(boxes.Boxes()[0].caption, QString());
    EXPECT_EQ(boxes.Boxes()[0].style, MB_ICONWARNING);
}

// Scrolled to the end by any means, the newest message ends at the bottom edge: no band
// of background under it while older messages are hidden above, and never one message
// alone at the top of an empty view.
TEST_F(MsgListTest, NeverScrollsPastTheNewestMessage)
{
    struct Shape {
        const char *name;
        int count;
        int tall;  // a message taller than the control, -1 none
    };
    const Shape shapes[] = {{"short messages", 30, -1}, {"a tall one in the middle", 6, 2},
                            {"the newest is tall", 5, 4}, {"mixed, tall near the end", 12, 9}};
    const struct Way {
        const char *name;
        std::function<void(MsgListTest &, int last)> go;
    } ways[] = {
        {"scroll bar steps", [](MsgListTest &t, int) { while (t.list.ScrollLineDown()) {} }},
        {"page steps", [](MsgListTest &t, int last) {
             for (int i = 0; i <= last; ++i)
                 t.list.VerticalScroll(3);
         }},
        {"Down keys", [](MsgListTest &t, int last) {
             for (int i = 0; i <= last; ++i)
                 t.Key(Qt::Key_Down);
         }},
        {"ScrollToItem(last)", [](MsgListTest &t, int last) { t.list.ScrollToItem(last); }},
        {"ScrollToItem(last - 1)", [](MsgListTest &t, int last) { t.list.ScrollToItem(last - 1); }},
        {"ScrollToLastItem", [](MsgListTest &t, int last) {
             t.list.SetSelectedMessage(last);
             t.list.ScrollToLastItem();
         }},
    };
    for (const Shape &shape : shapes) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(shape.name) + ", " + way.name);
            model.conversations.Clear();
            Fill(shape.count, shape.tall);
            list.SetSelectedMessage(-1);
            const int last = shape.count - 1;
            ASSERT_GT(SumAbove(shape.count), list.height());
            way.go(*this, last);
            ExpectInvariant();
            // The bottom pixel row shows the newest message, also after scrolling on as
            // far as the list lets (only a tall newest message still moves up).
            for (int pass = 0; pass < 2; ++pass) {
                list.SetSelectedMessage(-1);
                ASSERT_TRUE(list.HitTest({20, list.height() - 1}));
                EXPECT_EQ(list.SelectedMessage(), last);
                while (list.ScrollLineDown()) {}
                ExpectInvariant();
            }
        }
    }
}
