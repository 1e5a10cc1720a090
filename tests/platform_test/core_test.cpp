#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/core/screenclass.h"
#include "tempdevice.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zv;

constexpr std::string_view kTestPoints[] = {"Test.Open", "Test.Read", "Test.Write", "Test.Forever"};

// The plan is how tests reach failure paths: a planned failure must fire exactly as
// often as asked and leave other operations alone.
TEST(FaultPlan, FailsChosenOperations)
{
    FaultPlan plan{kTestPoints};
    EXPECT_EQ(plan.Check("Test.Open"), S_OK);
    plan.Fail("Test.Open", MAPI_E_NO_SUPPORT, 2);
    EXPECT_EQ(plan.Check("Test.Read"), S_OK);
    EXPECT_EQ(plan.Check("Test.Open"), MAPI_E_NO_SUPPORT);
    EXPECT_EQ(plan.Check("Test.Open"), MAPI_E_NO_SUPPORT);
    EXPECT_EQ(plan.Check("Test.Open"), S_OK);

    plan.FailAfter("Test.Write", 2);
    EXPECT_EQ(plan.Check("Test.Write"), S_OK);
    EXPECT_EQ(plan.Check("Test.Write"), S_OK);
    EXPECT_EQ(plan.Check("Test.Write"), E_FAIL);
    EXPECT_EQ(plan.Check("Test.Write"), S_OK);

    plan.Fail("Test.Forever");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Failed(plan.Check("Test.Forever")));
    plan.Clear();
    EXPECT_EQ(plan.Check("Test.Forever"), S_OK);
}

// An interjection slips a change in at one exact call (another process's message
// arriving between two steps of an operation): it runs once, before the planned
// answer of that call, and may itself call into the plan without deadlocking.
TEST(FaultPlan, InterjectionRunsOnceBeforeTheCall)
{
    FaultPlan plan{kTestPoints};
    int ran = 0;
    plan.Fail("Test.Read", E_FAIL, 1);
    plan.Interject("Test.Read", [&] {
        ++ran;
        EXPECT_EQ(plan.Check("Test.Open"), S_OK);
    });
    EXPECT_EQ(plan.Check("Test.Open"), S_OK);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(plan.Check("Test.Read"), E_FAIL);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(plan.Check("Test.Read"), S_OK);
    EXPECT_EQ(ran, 1);
    plan.Interject("Test.Write", [&] { ++ran; });
    plan.Clear();
    EXPECT_EQ(plan.Check("Test.Write"), S_OK);
    EXPECT_EQ(ran, 1);
}

// A misspelt or foreign point would never fire and the test would pass for the wrong
// reason, so planning one stops the test program; so does a plan whose layers share a
// name, since one planned failure would then fire in two layers.
TEST(FaultPlanDeathTest, UnknownPointsStopTheTest)
{
    constexpr std::string_view kOtherPoints[] = {"Other.Open", "Test.Open"};
    EXPECT_DEATH(
        {
            FaultPlan plan{kTestPoints};
            plan.Fail("Test.Opne");
        },
        "Test.Opne");
    EXPECT_DEATH(
        {
            FaultPlan plan{kTestPoints};
            plan.FailAfter("open", 1);
        },
        "\"open\"");
    EXPECT_DEATH({ FaultPlan plan({kTestPoints, kOtherPoints}); }, "two layers offer.*Test.Open");
    FaultPlan plan{kTestPoints};
    EXPECT_TRUE(plan.Offers("Test.Read"));
    EXPECT_FALSE(plan.Offers("Other.Open"));
}

TEST(ScreenClass, Boundaries)
{
    struct Case { int w, h; ScreenClass expected; };
    const Case cases[] = {
        {176, 220, ScreenClass::Small}, {239, 320, ScreenClass::Small},
        {240, 320, ScreenClass::Medium}, {320, 240, ScreenClass::Medium},
        {480, 479, ScreenClass::Medium}, {480, 640, ScreenClass::Large},
        {640, 480, ScreenClass::Large},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(ClassifyScreen(QSize(c.w, c.h)), c.expected);
    }
}

// Device files must be private to the user.
TEST(DeviceFolder, FilesArePrivateAndScopesDiffer)
{
    zvtest::TempDevice a;
    zvtest::TempDevice b;
    const QString path = a.Device().RegistryPath();
    ASSERT_TRUE(CreatePrivateFile(path));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_NE(a.Device().ScopeName(QStringLiteral("x")), b.Device().ScopeName(QStringLiteral("x")));
}

TEST(DeviceFolder, ResolveOrder)
{
    qunsetenv("ZORVANE_DEVICE");
    EXPECT_EQ(DeviceFolder::Resolve({QStringLiteral("prog"), QStringLiteral("--device"),
                                     QStringLiteral("/tmp/dev-a")}).Path(),
              QStringLiteral("/tmp/dev-a"));
    qputenv("ZORVANE_DEVICE", "/tmp/dev-b");
    EXPECT_EQ(DeviceFolder::Resolve({QStringLiteral("prog"), QStringLiteral("--device"),
                                     QStringLiteral("/tmp/dev-a")}).Path(),
              QStringLiteral("/tmp/dev-b"));
    qunsetenv("ZORVANE_DEVICE");
}
