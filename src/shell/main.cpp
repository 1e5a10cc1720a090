// zorvanetext: the threaded text-message program.
//   zorvanetext [--device DIR] [--screen WxH] [--screenshot FILE [--keys K1,K2...]] [command line]
//   zorvanetext --print-face | --help
// The command line is the device's: MAILLIST, -transport "SMS", -to <recipient>.
//
// --screenshot never waits for a person: boxes are drawn into the picture and answered
// with their default button, and the run ends non-zero when a box reported a failure,
// the picture could not be saved, or the first screen never came.
//
// For the start-up benchmark: with --screenshot and ZV_LAUNCH_NS set to the launch time
// (nanoseconds since 1970, as `date +%s%N` gives it), the program writes to standard
// error how long after the launch its first screen was ready for keys.
#include "platform/ui/messagebox.h"
#include "platform/ui/screenshotboxhost.h"
#include "render/programfonts.h"
#include "resources/bitmaps.h"
#include "shell/app.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// How long --screenshot waits for the first screen before it takes the picture anyway.
const int kScreenshotDeadlineMs = 60000;

// --screenshot FILE: once the first screen is up, save the window as PNG and quit.
QString ScreenshotPath(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--screenshot") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (arguments.at(i).startsWith(QLatin1String("--screenshot=")))
            return arguments.at(i).mid(13);
    }
    return {};
}

// The launch time given by the start-up benchmark; 0 when none was given.
long long LaunchTimeNs()
{
    bool ok = false;
    const long long value = qEnvironmentVariable("ZV_LAUNCH_NS").toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}

// Milliseconds from `launchNs` to now, on the same clock as `date +%s%N`.
double MsSinceLaunch(long long launchNs)
{
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return double(now.count() - launchNs) / 1e6;
}

// --keys Down,Return,...: keys pressed, one after another, before the screenshot.
QList<int> ScreenshotKeys(const QStringList &arguments)
{
    static const QMap<QString, int> names = {
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Back"), Qt::Key_Escape},
        {QStringLiteral("F1"), Qt::Key_F1},         {QStringLiteral("F2"), Qt::Key_F2},
    };
    QList<int> keys;
    QString list;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--keys") && i + 1 < arguments.size())
            list = arguments.at(i + 1);
        else if (arguments.at(i).startsWith(QLatin1String("--keys=")))
            list = arguments.at(i).mid(7);
    }
    for (const QString &name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (names.contains(name))
            keys << names.value(name);
        else
            qWarning("zorvanetext: unknown key '%s' ignored", qPrintable(name));
    }
    return keys;
}

void PressKey(QWidget *window, int key)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &release);
    QApplication::processEvents();
}

// --help: what the program takes, without needing a display.
bool AsksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    if (AsksForHelp(argc, argv)) {
        std::printf(
            "usage: zorvanetext [--device DIR] [--screen WxH] [--screenshot FILE [--keys K1,K2...]]\n"
            "                   [MAILLIST [-transport \"SMS\"] [-to RECIPIENT] | sms:NUMBER[?body=TEXT]]\n"
            "Threaded text messages for a keypad phone.\n"
            "  --device DIR       the device folder (default $ZORVANE_DEVICE, else\n"
            "                     $XDG_DATA_HOME/zorvane-text); a new folder becomes an empty phone\n"
            "  --screen WxH       the screen size (176x220, 240x320, 320x240, 480x640)\n"
            "  --screenshot FILE  save the first screen as PNG and exit; --keys presses keys first\n"
            "  --print-face       print the font face the screens are drawn in and exit\n"
            "  MAILLIST           open the e-mail chooser; with -transport \"SMS\" -to RECIPIENT,\n"
            "                     the recipient's conversation or a new message to it\n"
            "  sms:NUMBER?body=TEXT, sms:NUMBER&body=TEXT, smsto:NUMBER\n"
            "                     a text-message link: a new message (or the conversation) with TEXT\n"
            "  sms:?body=TEXT     a new message with TEXT, its recipient chosen from the contacts\n"
            "A running copy on the same device takes the request and comes forward.\n"
            "Keys: F1/F2 soft keys, Escape Back, arrows and Return the navigation pad, F8 *, F9 #.\n");
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvane Text"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvanetext"));
    QApplication::setWindowIcon(QIcon(zv::LoadTransparentBitmap(zv::IDB_PROGRAM_ICON)));
    const QStringList arguments = QApplication::arguments().mid(1);
    // --print-face: the face fontconfig gives the program, so that an installed copy can
    // be checked against the face the layout was measured in.
    if (arguments.contains(QLatin1String("--print-face"))) {
        std::printf("%s\n", qPrintable(QFontInfo(zv::DescribeFont(20, false, false)).family()));
        return 0;
    }
    const QString screenshot = ScreenshotPath(arguments);
    zv::QtMessageBoxHost userBoxes;
    zv::ScreenshotBoxHost pictureBoxes;
    zv::App program(arguments, screenshot.isEmpty() ? static_cast<zv::MessageBoxHost &>(userBoxes) : pictureBoxes);

    bool taken = false;
    bool failed = false;
    QTimer poll;
    QTimer deadline;
    auto take = [&](zv::MainWindow *window) {
        taken = true;
        poll.stop();
        deadline.stop();
        QTimer::singleShot(300, window, [window, screenshot, &pictureBoxes, &failed] {
            const QImage picture = pictureBoxes.DrawOver(window->grab().toImage());
            if (!picture.save(screenshot, "PNG")) {
                qWarning("zorvanetext: cannot save %s", qPrintable(screenshot));
                failed = true;
            }
            window->close();
        });
    };
    if (!screenshot.isEmpty()) {
        const long long launchNs = LaunchTimeNs();
        QObject::connect(&poll, &QTimer::timeout, [&, launchNs] {
            zv::MainWindow *window = program.Window();
            if (!window || taken)
                return;
            // A failure box may leave the program on the loading screen for good.
            if (window->Parts().screens.State() == zv::ScreenState::Loading && !pictureBoxes.SawFailure())
                return;
            // Keys to press act on the loaded conversations: a start on the stored list
            // shows its first screen earlier, but the keys wait for the load.
            if (!ScreenshotKeys(arguments).isEmpty() && !window->Parts().screens.LoadCompleted()
                && !pictureBoxes.SawFailure())
                return;
            if (launchNs) {
                // Measured once what the load queued (the list's fill and paint) has run.
                QApplication::sendPostedEvents();
                window->repaint();
                std::fprintf(stderr, "zorvanetext: first screen %.1f ms after launch\n", MsSinceLaunch(launchNs));
            }
            for (int key : ScreenshotKeys(arguments))
                PressKey(window, key);
            take(window);
        });
        // The benchmark looks more often, so that the time it reads is the screen's own.
        poll.start(launchNs ? 2 : 50);
        // The last resort: a first screen that never comes is pictured as it is.
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            zv::MainWindow *window = program.Window();
            if (!window || taken)
                return;
            qWarning("zorvanetext: still loading after %d s, picture taken as it is", kScreenshotDeadlineMs / 1000);
            failed = true;
            take(window);
        });
        deadline.setSingleShot(true);
        deadline.start(kScreenshotDeadlineMs);
    }
    int exitCode = program.Run();
    if (!screenshot.isEmpty() && exitCode == 0 && (failed || pictureBoxes.SawFailure()))
        exitCode = 1;
    return exitCode;
}
