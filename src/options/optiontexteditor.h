#pragma once
// How the Options list has a text row edited: the list lies below the dialogs that
// take text, so whoever builds the list hands it an editor.
#include <QString>

namespace zv {

class OptionTextEditor {
public:
    virtual ~OptionTextEditor() = default;
    /// Lets the user edit `*text` (the row's value text); true when the edit ended with
    /// "Done" and `*text` holds the new value, false (`*text` unchanged) when cancelled.
    virtual bool EditOptionText(QString *text) = 0;
};

}  // namespace zv
