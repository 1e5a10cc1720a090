// Entry point of every test program: a QApplication (offscreen in CTest) so that
// widget, font and image code works, then GoogleTest. Listing the tests (what CTest
// does before a run to register each case) needs no application.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
