/*
 * Reads the launch's token from XDG_ACTIVATION_TOKEN and, on Wayland only, writes a given token
 * back there for Qt's next activation.
 */
#include "platform/ui/windowactivation.h"

#include <QGuiApplication>

namespace zv {
namespace {

const char *const kTokenVariable = "XDG_ACTIVATION_TOKEN";

}  // namespace

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QByteArray LaunchActivationToken()
{
    return qgetenv(kTokenVariable);
}

void UseActivationToken(const QByteArray &token)
{
    if (token.isEmpty() || !OnWayland())
        return;
    qputenv(kTokenVariable, token);
}

}  // namespace zv
