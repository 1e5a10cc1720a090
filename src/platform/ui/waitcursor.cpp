/*
 * Pushes the wait cursor onto Qt's override stack when built and pops it when destroyed.
 */
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCursor>

namespace zv {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace zv
