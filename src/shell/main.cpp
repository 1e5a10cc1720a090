// zorvanetext: the threaded text-message program.
//   zorvanetext [--device DIR] [--screen WxH] [--screenshot FILE] [command line]
// The command line is the device's: MAILLIST, -transport "SMS", -to <recipient>.
#include "platform/ui/messagebox.h"
#include "resources/bitmaps.h"
#include "shell/app.h"
#include "shell/mainwindow.h"

#include <QApplication>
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

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvane Text"));
    QApplication::setWindowIcon(QIcon(zv::LoadTransparentBitmap(103)));
    const QStringList arguments = QApplication::arguments().mid(1);
    zv::QtMessageBoxHost boxes;
    zv::App program(arguments, boxes);

    const QString screenshot = ScreenshotPath(arguments);
    QTimer poll;
    if (!screenshot.isEmpty()) {
        QObject::connect(&poll, &QTimer::timeout, [&] {
            zv::MainWindow *window = program.Window();
            if (!window || window->ScreenMachine().State() == zv::ScreenState::Loading)
                return;
            poll.stop();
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
