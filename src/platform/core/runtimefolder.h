#pragma once
// The user's private runtime folder, where the per-device lock file and hand-over
// socket live: $XDG_RUNTIME_DIR when it is a folder of ours that nobody else may
// enter, else <temp>/zorvane-text-<uid>, made with mode 0700. A folder in a place
// everyone can write to is only used after checking that it is a real folder (not a
// link), owned by this user and closed to everyone else; otherwise another local user
// could have prepared it to catch what is put there.
#include <QString>

namespace zv {

/// The private runtime folder (see above); empty, with `problem` (may be null) saying
/// why, when neither can be used.
QString PrivateRuntimeFolder(QString *problem = nullptr);

}  // namespace zv
