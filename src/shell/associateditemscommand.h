#pragma once
// "Associated Items" for the message on show: the phone numbers, e-mail and web
// addresses in its text, in the dialog; the chosen one is called, written to or opened.
// Asked for from the single message (a tap on its text, or its key).
#include <functional>

class QWidget;

namespace zv {

class FaultPlan;
class Launcher;
class MessageBoxHost;
struct ModelTables;
struct RenderContext;
class Screens;

class AssociatedItemsCommand {
public:
    /// The dialog over `window` for the message `screens` has selected in `model`'s
    /// current conversation. Everything given outlives this.
    AssociatedItemsCommand(QWidget &window, const Screens &screens, ModelTables &model,
                           const RenderContext &drawing, MessageBoxHost &boxes, Launcher &programs,
                           FaultPlan *faults)
        : m_window(window), m_screens(screens), m_model(model), m_drawing(drawing), m_boxes(boxes),
          m_programs(programs), m_faults(faults)
    {
    }

    /// False, showing nothing, without a current message or with no such word in it;
    /// true once the user closed the dialog.
    bool Show();

private:
    QWidget &m_window;
    const Screens &m_screens;
    ModelTables &m_model;
    const RenderContext &m_drawing;
    MessageBoxHost &m_boxes;
    Launcher &m_programs;
    FaultPlan *m_faults;
};

}  // namespace zv
