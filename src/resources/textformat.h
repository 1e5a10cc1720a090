#pragma once
// Filling the program's printf-style texts ("Last Message: %d/%d %s") safely: only
// %s, %d and %% are understood, arguments are taken in order, and a text can never
// read past its arguments or be misread as a format of its own.
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace zv {

/// `format` with each %s / %d replaced by the next argument's text (an integer for
/// %d) and %% by %. A placeholder without an argument becomes empty; any other %
/// sequence stays as it is.
QString FormatText(const QString &format, std::initializer_list<QVariant> arguments);

}  // namespace zv
