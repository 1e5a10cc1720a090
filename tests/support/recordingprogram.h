#pragma once
// A stand-in program for tests that start other programs: a shell script that records
// each run in a file of its own, so a test reads back every run with the exact argument
// list (one argument per line; a new line inside an argument shows as one more line),
// the descriptors below 10 it was started with (looked at before the script opens any
// of its own) and the device it was told ($ZORVANE_DEVICE).
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zvtest {

class RecordingProgram {
public:
    /// What one run recorded.
    struct Run {
        QStringList arguments;  // every argument, in order
        QString descriptors;    // the open descriptors below 10, blank-separated ("0 1 2")
        QString device;         // $ZORVANE_DEVICE; empty when unset
    };

    /// The stand-in as "record.sh" in a temporary folder of its own, or at `path` (whose
    /// folder must exist) when a test needs the program under a given name.
    explicit RecordingProgram(const QString &path = {});
    RecordingProgram(const RecordingProgram &) = delete;
    RecordingProgram &operator=(const RecordingProgram &) = delete;

    /// Where the script is.
    QString Path() const { return m_script; }
    /// The runs recorded so far, after waiting (a hang guard, 10 s) until there are at
    /// least `count`; each run is answered once. Runs finishing together come in process-id
    /// order, so a test that needs the order takes one run at a time.
    QList<Run> Runs(int count);
    /// The argument lists of Runs(count).
    QList<QStringList> ArgumentLists(int count);

private:
    QTemporaryDir m_dir;  // the runs, and the script unless placed elsewhere
    QString m_script;     // the stand-in's path
    QString m_runs;       // the folder each run records into
};

}  // namespace zvtest
