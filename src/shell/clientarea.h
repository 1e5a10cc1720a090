#pragma once
// The client area of the main window: between the title strip and the soft-key bar.
// Screens with child windows (Main, the e-mail chooser, the conversation) show them on
// top of it; it paints what the screens without child windows show (the loading
// picture, the conversation's header, the single message, the new message's header)
// and takes the single message's taps.
#include "shell/deliveredtimes.h"

#include <QWidget>
#include <functional>

namespace zv {

class ContactTable;
struct LayoutMetrics;
struct ModelTables;
struct RenderContext;
struct Settings;
class Screens;

namespace mapi {
struct MapiEnvironment;
}

class ClientArea : public QWidget {
    Q_OBJECT
public:
    /// Paints the screen `screens` is on from `model`, with `drawing`, the theme of
    /// `settings` and the names of `contacts`; `store` answers the store the single
    /// message reads its delivery time from (null: none). Everything given outlives this.
    ClientArea(const Screens &screens, ModelTables &model, const RenderContext &drawing, const Settings &settings,
               const ContactTable &contacts, const LayoutMetrics &metrics,
               std::function<const mapi::MapiEnvironment *()> store, QWidget *parent);

    /// The Inbox and the Outbox are in: the loading indicator shows its second frame.
    void EarlyFoldersLoaded();

signals:
    /// A tap below the header of the single message: its associated items are asked for.
    void associatedItemsRequested();
    /// The area changed its size after it was first laid out: the child windows follow.
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void PaintLoading(QPainter &painter);

    const Screens &m_screens;
    ModelTables &m_model;
    const RenderContext &m_drawing;
    const Settings &m_settings;
    const ContactTable &m_contacts;
    const LayoutMetrics &m_metrics;
    std::function<const mapi::MapiEnvironment *()> m_store;  // the store of the delivery times
    DeliveredTimes m_deliveredTimes;      // the single message's "Delivered:" time, per visit
    bool m_firstResizeSeen = false;       // the resize of its creation has passed
    bool m_earlyFoldersLoading = true;    // Inbox and Outbox still loading (left indicator frame)
};

}  // namespace zv
