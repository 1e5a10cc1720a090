#pragma once
// The main window's soft-key bars: one per menu, made the first time its menu is shown,
// stacked in one area at the bottom of the window with the bar of the current screen
// on top. A bar's chosen item runs a command; before its popup opens, the items are
// greyed as the commands say.
#include <QMap>
#include <functional>

class QStackedWidget;
class QWidget;

namespace zv {

struct LayoutMetrics;
class MessageBoxHost;
class SoftKeyBar;

class SoftKeyBars {
public:
    /// Bars in an area made as a child of `window`, `metrics` high; a chosen item calls
    /// `run` with its command id, `beforePopup` greys a popup's items. A menu that cannot
    /// be made is reported through `boxes`. Everything given outlives this.
    SoftKeyBars(QWidget &window, const LayoutMetrics &metrics, MessageBoxHost &boxes,
                std::function<void(int)> run, std::function<void(SoftKeyBar &)> beforePopup);

    /// The area holding the bars, for the window's layout.
    QStackedWidget *Area() const { return m_area; }
    /// Shows the bar of menu `menuId` (made on first use); an unknown menu shows
    /// "Error: Menu Creation Error." and keeps the current bar.
    void Show(int menuId);
    /// The bar now shown (null before any); the reference follows every change.
    SoftKeyBar *const &Current() const { return m_current; }

private:
    QWidget &m_window;
    const LayoutMetrics &m_metrics;
    MessageBoxHost &m_boxes;
    std::function<void(int)> m_run;
    std::function<void(SoftKeyBar &)> m_beforePopup;
    QStackedWidget *m_area;              // child of the window, below the client area
    QMap<int, SoftKeyBar *> m_bars;      // children of m_area, by menu id
    SoftKeyBar *m_current = nullptr;
};

}  // namespace zv
