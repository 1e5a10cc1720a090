#pragma once
// A soft-key bar built from a menu resource: the left label is the left soft key (F1),
// the right label is "Menu" (F2 opens the popup) or a single command. A click on a
// label acts as its key. The Back key is never handled here: the bar passes it on to
// its window, as every bar of the program is told to.
#include "layout/layoutmetrics.h"
#include "resources/menuresources.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QAction;

namespace zv {

class SoftKeyBar : public QWidget {
    Q_OBJECT
public:
    /// A bar for `menu` (which must outlive it), as high as the metrics' soft-key bar, its
    /// popup in the metrics' menu font.
    SoftKeyBar(const MenuResource &menu, const LayoutMetrics &metrics, QWidget *parent);

    /// The menu resource number.
    int MenuId() const { return m_menuId; }
    /// Acts as the left soft key: emits Command with the left item's id.
    void PressLeft();
    /// Acts as the right soft key: opens the popup above the bar, with its first enabled
    /// item highlighted (none when every item is grey), or emits the right command. A
    /// popup taller than the room above the bar is drawn in a smaller font, down to 11
    /// pixels; taller still, it starts at the window's top and covers the bar.
    void PressRight();
    /// The soft keys of a window with `bar`: F1 presses the left key, F2 the right one.
    /// True when `key` is F1 or F2, also when `bar` is null (then nothing happens).
    static bool PressSoftKey(SoftKeyBar *bar, int key);
    /// Sets an item of the popup enabled or grey; ids not in the popup are ignored.
    void SetItemEnabled(int id, bool enabled);
    /// Whether the popup item `id` is enabled (false when there is no such item).
    bool IsItemEnabled(int id) const;
    /// Labels as shown (left, right).
    QString LeftText() const;
    QString RightText() const;
    /// The popup (null when the right key is a single command).
    QMenu *Popup() const { return m_popup; }
    /// Called just before the popup opens (the greying rules run here).
    void SetBeforePopup(std::function<void(SoftKeyBar &)> hook) { m_beforePopup = std::move(hook); }
    /// Whether the popup would open at once (tests answer instead of running the menu).
    void SetPopupRunner(std::function<void(QMenu &)> runner) { m_runPopup = std::move(runner); }

signals:
    /// A command id chosen through a soft key or the popup.
    void Command(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void FitPopupAboveBar();

    int m_menuId = 0;
    int m_leftId = 0;
    int m_rightId = 0;
    int m_menuFontHeight = 0;  // cell height of the popup's items when they fit
    QLabel *m_left = nullptr;
    QLabel *m_right = nullptr;
    QMenu *m_popup = nullptr;
    QMap<int, QAction *> m_actions;
    std::function<void(SoftKeyBar &)> m_beforePopup;
    std::function<void(QMenu &)> m_runPopup;
};

}  // namespace zv
