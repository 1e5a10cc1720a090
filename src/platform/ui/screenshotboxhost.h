#pragma once
// The boxes of a --screenshot run: nobody is there to answer, so each box is shown,
// drawn into a picture and answered at once with its default button (OK, or Yes for a
// question). The last box is drawn over the screenshot, and the run can tell whether
// a box reported a failure.
#include "platform/ui/messagebox.h"

#include <QImage>
#include <QStringList>

namespace zv {

class ScreenshotBoxHost : public QtMessageBoxHost {
public:
    /// True once a box that reports a failure was shown (see ReportsFailure).
    bool SawFailure() const { return m_sawFailure; }
    /// The texts of every box shown, oldest first.
    const QStringList &Texts() const { return m_texts; }
    /// `screen` with the last box drawn over its middle (scaled down to fit when wider or
    /// taller); `screen` itself when no box was shown.
    QImage DrawOver(const QImage &screen) const;

protected:
    int Run(QMessageBox &box, uint32_t style, int defaultAnswer) override;

private:
    QImage m_lastBox;           // picture of the last box shown
    QStringList m_texts;        // every box text
    bool m_sawFailure = false;  // a failure box was shown
};

}  // namespace zv
