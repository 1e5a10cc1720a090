#pragma once
// Message boxes by text, caption and style, as the device shows them. The program
// never calls QMessageBox itself: it goes through a MessageBoxHost so that tests can
// install a recorder that answers for the user.
#include <QString>
#include <cstdint>

class QMessageBox;
class QWidget;

namespace zv {

// Styles and answers (the device's numbers).
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class MessageBoxHost {
public:
    virtual ~MessageBoxHost() = default;
    /// Shows a modal box owned by `owner` (none when null) and answers IDOK, IDYES or IDNO.
    /// An empty caption shows the box without a title of its own.
    virtual int Show(QWidget *owner, const QString &text, const QString &caption,
                     uint32_t style) = 0;
};

/// The real boxes (QMessageBox); Yes/No when the style holds MB_YESNO. A box never gets
/// wider than its owner's window: a long text wraps within it.
class QtMessageBoxHost : public MessageBoxHost {
public:
    int Show(QWidget *owner, const QString &text, const QString &caption, uint32_t style) override;

protected:
    /// Runs the prepared box and answers IDOK, IDYES or IDNO (`defaultAnswer` is what its
    /// default button means). The real host waits for the user.
    virtual int Run(QMessageBox &box, uint32_t style, int defaultAnswer);
};

/// True for a box that reports a failure: every box that is not a Yes/No question (the
/// program's OK-only boxes, plain or with the warning or error icon, all say what went
/// wrong).
bool ReportsFailure(uint32_t style);

}  // namespace zv
