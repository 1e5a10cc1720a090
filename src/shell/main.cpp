// zorvanetext: the threaded text-message program.
//   zorvanetext [--device DIR] [--screen WxH] [--screenshot FILE [--keys K1,K2...]] [command line]
// The command line is the device's: MAILLIST, -transport "SMS", -to <recipient>.
#include "platform/ui/messagebox.h"
#include "resources/bitmaps.h"
#include "shell/app.h"
#include "shell/mainwindow.h"
#include "shell/programparts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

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
    const qsizetype at = arguments.indexOf(QStringLiteral("--keys"));
    if (at < 0 || at + 1 >= arguments.size())
        return keys;
    for (const QString &name : arguments.at(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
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

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvane Text"));
    QApplication::setWindowIcon(QIcon(zv::LoadTransparentBitmap(103)));
    const QStringList arguments = QApplication::arguments().mid(1);
    zv::QtMessageBoxHost boxes;
    zv::App program(arguments, boxes);
    zv::ProgramParts parts(program);

    const QString screenshot = ScreenshotPath(arguments);
    QTimer poll;
    if (!screenshot.isEmpty()) {
        QObject::connect(&poll, &QTimer::timeout, [&] {
            zv::MainWindow *window = program.Window();
            if (!window || window->ScreenMachine().State() == zv::ScreenState::Loading)
                return;
            poll.stop();
            for (int key : ScreenshotKeys(arguments))
                PressKey(window, key);
            QTimer::singleShot(300, window, [window, screenshot] {
                const bool saved = window->grab().save(screenshot, "PNG");
                if (!saved)
                    qWarning("zorvanetext: cannot save %s", qPrintable(screenshot));
                window->close();
            });
        });
        poll.start(50);
    }
    return program.Run();
}
