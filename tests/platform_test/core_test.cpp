#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/core/screenclass.h"
#include "tempdevice.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zv;

// The plan is how tests reach failure paths: a planned failure must fire exactly as
// often as asked and leave other operations alone.
TEST(FaultPlan, FailsChosenOperations)
{
    FaultPlan plan;
    EXPECT_EQ(plan.Check("open"), S_OK);
    plan.Fail("open", MAPI_E_NO_SUPPORT, 2);
    EXPECT_EQ(plan.Check("read"), S_OK);
    EXPECT_EQ(plan.Check("open"), MAPI_E_NO_SUPPORT);
    EXPECT_EQ(plan.Check("open"), MAPI_E_NO_SUPPORT);
    EXPECT_EQ(plan.Check("open"), S_OK);

    plan.FailAfter("write", 2);
    EXPECT_EQ(plan.Check("write"), S_OK);
    EXPECT_EQ(plan.Check("write"), S_OK);
    EXPECT_EQ(plan.Check("write"), E_FAIL);
    EXPECT_EQ(plan.Check("write"), S_OK);

    plan.Fail("forever");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Failed(plan.Check("forever")));
    plan.Clear();
    EXPECT_EQ(plan.Check("forever"), S_OK);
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
    const QString path = a.FilePath(QStringLiteral("registry.db"));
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
