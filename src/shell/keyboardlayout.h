#pragma once
// The device's keyboard family, from its OEM information text; the type-ahead search
// uses it to translate keys.
#include <QString>

namespace zv {

class KeyboardLayout {
public:
    /// The family number (0-8) for `oemInfo`, comparing characters at fixed positions;
    /// a later rule overrides an earlier one; -1 when no rule matches (also for "").
    static int TypeFromOemInfo(const QString &oemInfo);
};

}  // namespace zv
