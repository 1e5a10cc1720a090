#pragma once
// The About box: the program icon and its version, "Done" closes it.
#include "render/fullscreendialog.h"

namespace zv {

class MessageBoxHost;

class AboutBox : public FullScreenDialog {
    Q_OBJECT
public:
    /// Over `owner`'s screen; when its bar cannot be made, exec() ends at once with -1.
    AboutBox(MessageBoxHost &boxes, QWidget *owner);
    int exec() override;

private:
    bool m_ready = false;
};

}  // namespace zv
