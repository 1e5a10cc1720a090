#pragma once
// Starting a program that outlives the call and is not waited for, the way the device's
// shell started programs: an argument list handed to exec, never a command string for a
// shell. The child gets none of our file descriptors (its standard input, output and
// error are /dev/null: ours may be a pipe that closes while it runs), starts its own
// session, and is reparented away from us, so no zombie is left behind whatever it does.
#include <QStringList>

namespace zv {

class DetachedProcess {
public:
    /// Starts argv[0] (a path, or a name looked up in PATH) with argv[1..] as its
    /// arguments. True when the program was executed; false for an empty list, a program
    /// that is not found or not executable, or an exec that failed (too long an argument
    /// list, for one). Never blocks on the child beyond its exec.
    static bool Start(const QStringList &argv);

    /// The full path `program` runs from: itself when it holds a slash and is an
    /// executable file, else the first executable of that name in PATH; empty otherwise.
    static QString Resolve(const QString &program);
};

}  // namespace zv
