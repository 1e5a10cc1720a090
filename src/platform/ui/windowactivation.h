#pragma once
// Bringing our window forward at the request of another launch. On X11 a program may
// raise its own window. A Wayland compositor lets a window take the front only with an
// activation token (the XDG activation protocol) that the launcher (the desktop menu, a
// link handler, the Messaging key) gave the launch that asked; Qt's Wayland platform
// uses the token it finds in XDG_ACTIVATION_TOKEN for the next window activation, once.
#include <QByteArray>

namespace zv {

/// True when the program draws through a Wayland compositor (Qt's "wayland" platform).
bool OnWayland();
/// The activation token this process was launched with; empty when none.
QByteArray LaunchActivationToken();
/// Makes `token` the one the next window activation uses on Wayland. Nothing happens
/// for an empty token or on another platform (X11 raises without one).
void UseActivationToken(const QByteArray &token);

}  // namespace zv
