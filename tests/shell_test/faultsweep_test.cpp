// Every fault point of the program, one at a time, the way a storage engine's fault tests
// go: the point fails for the whole of a short session (start, load, open a conversation,
// reply, go back, end), and the outcome must be one the program allows: start-up stops at
// a named step, or the program runs on and says what failed in a box. Never a crash or a
// hang, and afterwards the device starts as before and every text is still in the store.
#include "compose/quicktextfile.h"
#include "dialogs/associateditemsdialog.h"
#include "platform/core/faultplan.h"
#include "platform/instance/instancemarker.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/messaging/messagingservice.h"
#include "platform/pim/pimvolume.h"
#include "platform/registry/registry.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/zvmsglist.h"
#include "shell/app.h"
#include "shell/loadthread.h"
#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"
#include "shell/screens.h"
#include "store/folderloader.h"
#include "conversationbuilder.h"
#include "storedtexts.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zv;

namespace {

// Every list of fault points there is; the program's plan must offer each of them.
std::vector<std::string> ProgramFaultPoints()
{
    const FaultPoints lists[] = {kRegistryFaultPoints,      kInstanceFaultPoints,     mapi::kMapiFaultPoints,
                                 kMessagingFaultPoints,     kPimFaultPoints,          kFolderLoaderFaultPoints,
                                 kZVMsgListFaultPoints,     kLoadThreadFaultPoints,   kQuickTextFaultPoints,
                                 kAssociatedItemsFaultPoints};
    std::vector<std::string> points;
    for (const FaultPoints &list : lists) {
        for (const std::string_view point : list)
            points.emplace_back(point);
    }
    return points;
}

// Ann with a few texts, one unread, and a sent text to a stranger.
void FillSweepDevice(const zvtest::TempDevice &device)
{
    zvtest::ConversationBuilder content;
    content.Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("555 0100"));
    for (int i = 0; i < 3; ++i)
        content.Received(QStringLiteral("+15550100"), QStringLiteral("Ann Lee"), QStringLiteral("ann %1").arg(i), 1 + i,
                         i == 2);
    content.Sent(QStringLiteral("+15559999"), QString(), QStringLiteral("to a stranger"), 4);
    content.WriteTo(device);
}

bool Loaded(App &app)
{
    return app.Window() && app.Window()->Parts().screens.State() != ScreenState::Loading;
}

// Keys as the user presses them, to whatever has the focus in the program's window.
void Press(App &app, Qt::Key key)
{
    QWidget *window = app.Window();
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key);
}

void Type(App &app, const QString &text)
{
    QWidget *window = app.Window();
    QTest::keyClicks(window->focusWidget() ? window->focusWidget() : window, text);
}

class FaultSweep : public ::testing::TestWithParam<std::string> {};

}  // namespace

// Point names follow one pattern in every list ("Layer.Operation", each part capitalised),
// no two lists share a name (the program's plan would stop the process) and the program's
// plan offers every point, so a test can fail any of them in the whole program.
TEST(FaultPoints, EveryListIsInTheProgramsPlanAndNamedLayerDotOperation)
{
    const FaultPlan plan = ProgramSubsystems::MakeFaultPlan();
    for (const std::string &point : ProgramFaultPoints()) {
        SCOPED_TRACE(point);
        EXPECT_TRUE(plan.Offers(point));
        const QStringList parts = QString::fromStdString(point).split(QLatin1Char('.'));
        EXPECT_GE(parts.size(), 2);
        for (const QString &part : parts) {
            ASSERT_FALSE(part.isEmpty());
            EXPECT_TRUE(part.front().isUpper());
            EXPECT_FALSE(part.contains(QLatin1Char(' ')));
        }
    }
}

TEST_P(FaultSweep, FailsAsAllowedAndLosesNothing)
{
    zvtest::TempDevice device;
    FillSweepDevice(device);
    const QStringList before = zvtest::StoredTexts(device);
    const QStringList arguments{QStringLiteral("--device"), device.Device().Path()};
    {
        MessageBoxRecorder boxes;
        App app(arguments, boxes);
        app.Faults().Fail(GetParam());
        int code = 0;
        if (!app.CheckInstance(&code)) {
            EXPECT_EQ(code, -1);
        } else if (!app.StartUp()) {
            bool named = false;
            for (const StartUpStep &step : app.Steps())
                named = named || app.FailedStep() == QLatin1String(step.name);
            EXPECT_TRUE(named) << "start-up stopped at no step: " << app.FailedStep().toStdString();
        } else {
            zvtest::WaitFor([&] { return Loaded(app); }, 5000);
            // A key may open a chooser (when the list is empty, say): the user cancels it.
            QTimer cancel;
            QObject::connect(&cancel, &QTimer::timeout, [] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            cancel.start(50);
            Press(app, Qt::Key_Return);  // the newest conversation
            Type(app, QStringLiteral("hello"));
            Press(app, Qt::Key_F1);      // Send
            Press(app, Qt::Key_Escape);  // back to the list
        }
        app.ShutDown();
        for (const RecordedBox &box : boxes.Boxes())
            EXPECT_FALSE(box.text.trimmed().isEmpty()) << "a failure box without a text";
    }

    // Nothing the device held is lost, whatever failed; a reply may have been stored.
    const QStringList after = zvtest::StoredTexts(device);
    for (const QString &text : before)
        EXPECT_TRUE(after.contains(text)) << "lost: " << text.toStdString();
    // And the device is not left broken: it starts and loads without a word.
    MessageBoxRecorder boxes;
    App app(arguments, boxes);
    int code = 0;
    ASSERT_TRUE(app.CheckInstance(&code));
    ASSERT_TRUE(app.StartUp()) << app.FailedStep().toStdString();
    EXPECT_TRUE(zvtest::WaitFor([&] { return Loaded(app); }));
    app.ShutDown();
    QStringList texts;
    for (const RecordedBox &box : boxes.Boxes())
        texts << box.text;
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, FaultSweep, ::testing::ValuesIn(ProgramFaultPoints()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name) {
                                 if (c == '.')
                                     c = '_';
                             }
                             return name;
                         });
