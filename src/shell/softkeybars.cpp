/*
 * Keeps one soft-key bar per menu id, built the first time Show asks for it and cached in m_bars,
 * stacked in a fixed-height QStackedWidget owned by the window. m_current records which bar is on
 * top. Each bar's chosen commands and popup preparation are passed to the two callbacks given at
 * construction.
 */
#include "shell/softkeybars.h"

#include "layout/layoutmetrics.h"
#include "platform/ui/messagebox.h"
#include "render/softkeybar.h"
#include "resources/menuresources.h"

#include <QStackedWidget>
#include <utility>

namespace zv {

SoftKeyBars::SoftKeyBars(QWidget &window, const LayoutMetrics &metrics, MessageBoxHost &boxes,
                         std::function<void(int)> run, std::function<void(SoftKeyBar &)> beforePopup)
    : m_window(window),
      m_metrics(metrics),
      m_boxes(boxes),
      m_run(std::move(run)),
      m_beforePopup(std::move(beforePopup)),
      m_area(new QStackedWidget(&window))
{
    m_area->setFixedHeight(m_metrics.softKeyBarHeight);
}

void SoftKeyBars::Show(int menuId)
{
    // QMap::value gives null for a menu not yet shown, which is what sends it down the building
    // path.
    SoftKeyBar *bar = m_bars.value(menuId);
    if (!bar) {
        const MenuResource *menu = FindMenuResource(menuId);
        if (!menu) {
            m_boxes.Show(&m_window, QStringLiteral("Error: Menu Creation Error."), QString(), MB_ICONEXCLAMATION);
            return;
        }
        bar = new SoftKeyBar(*menu, m_metrics, m_area);
        // The connection's context is m_area, so it is dropped when the area goes.
        QObject::connect(bar, &SoftKeyBar::Command, m_area, [this](int id) { m_run(id); });
        bar->SetBeforePopup([this](SoftKeyBar &b) { m_beforePopup(b); });
        m_area->addWidget(bar);
        m_bars.insert(menuId, bar);
    }
    // Showing the bar already on top changes nothing.
    if (bar == m_current)
        return;
    m_current = bar;
    m_area->setCurrentWidget(bar);
}

}  // namespace zv
