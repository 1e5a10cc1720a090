#pragma once
// SIGTERM and SIGINT turned into a Qt signal, so that a program asked to end runs its
// normal shutdown (which removes its socket and lock files) instead of dying on the
// spot. The signal handler only writes one byte into a pipe (all it may safely do);
// the event loop reads it through a socket notifier and emits `received`.
//
// One object at a time: a second one installs nothing and never emits.
#include <QObject>

class QSocketNotifier;

namespace zv {

class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject *parent = nullptr);
    /// Puts back the handlers that were there before.
    ~TerminationSignal() override;

    /// False when the handlers could not be installed (the default actions stay).
    bool IsInstalled() const { return m_notifier != nullptr; }

signals:
    /// SIGTERM or SIGINT arrived; emitted on the thread that made the object.
    void received(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier *m_notifier = nullptr;  // watches the pipe's reading end
};

}  // namespace zv
