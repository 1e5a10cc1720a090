#pragma once
// What takes the Options dialog's rows on "Done": the screen behind the dialog copies
// every changed row into its setting, with what the change takes on the screens.
class QWidget;

namespace zv {

class OptionRowTable;

class OptionRowsApplier {
public:
    /// Applies every changed row of `rows` with its side effects; message boxes are
    /// owned by `dialog`. Rows equal to their settings change nothing.
    virtual void Apply(const OptionRowTable &rows, QWidget *dialog) = 0;

protected:
    ~OptionRowsApplier() = default;
};

}  // namespace zv
