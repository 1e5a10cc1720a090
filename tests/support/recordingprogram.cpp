#include "recordingprogram.h"

#include "waitfor.h"

#include <QDir>
#include <QFile>

namespace zvtest {
namespace {

// The descriptors are looked at first, one by one, before the shell opens any of its own
// for a pipe or a redirection. A run is written under a hidden name and then renamed, so
// a test never reads half of one.
QByteArray Script(const QString &runs)
{
    return "#!/bin/sh\n"
           "fds=''; for fd in 0 1 2 3 4 5 6 7 8 9; do [ -e /proc/$$/fd/$fd ] && fds=\"$fds $fd\"; done\n"
           "dir='" + runs.toUtf8() + "'\n"
           "{ for a in \"$@\"; do printf '%s\\n' \"$a\" | sed 's/^/> /'; done;"
           "  printf 'fds%s\\n' \"$fds\"; printf 'device %s\\n' \"$ZORVANE_DEVICE\"; } > \"$dir/.$$\" && "
           "mv \"$dir/.$$\" \"$dir/run-$$\"\n";
}

RecordingProgram::Run ReadRun(const QString &path)
{
    RecordingProgram::Run run;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return run;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("> ")))
            run.arguments.append(line.mid(2));
        else if (line.startsWith(QLatin1String("fds")))
            run.descriptors = line.mid(3).trimmed();
        else if (line.startsWith(QLatin1String("device ")))
            run.device = line.mid(7);
    }
    file.close();
    file.remove();
    return run;
}

}  // namespace

RecordingProgram::RecordingProgram(const QString &path)
{
    m_runs = m_dir.filePath(QStringLiteral("runs"));
    QDir().mkpath(m_runs);
    m_script = path.isEmpty() ? m_dir.filePath(QStringLiteral("record.sh")) : path;
    QFile script(m_script);
    if (!script.open(QIODevice::WriteOnly) || script.write(Script(m_runs)) < 0)
        return;
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<RecordingProgram::Run> RecordingProgram::Runs(int count)
{
    const QDir runs(m_runs);
    const auto files = [&runs] { return runs.entryList({QStringLiteral("run-*")}, QDir::Files); };
    WaitFor([&] { return files().size() >= count; });
    QList<Run> result;
    for (const QString &name : files())
        result.append(ReadRun(runs.filePath(name)));
    return result;
}

QList<QStringList> RecordingProgram::ArgumentLists(int count)
{
    QList<QStringList> lists;
    for (const Run &run : Runs(count))
        lists.append(run.arguments);
    return lists;
}

}  // namespace zvtest
