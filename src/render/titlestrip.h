#pragma once
// The title strip at the top of the screen: white bold text on the title blue, as tall
// as the screen class says. The main window and every full-screen dialog show one.
#include <QLabel>

namespace zv {

struct LayoutMetrics;

class TitleStrip : public QLabel {
public:
    /// An empty strip in the title colours; its height and font come with FitTo.
    explicit TitleStrip(QWidget *parent);
    /// Takes the strip's height and font from `metrics`.
    void FitTo(const LayoutMetrics &metrics);
};

}  // namespace zv
