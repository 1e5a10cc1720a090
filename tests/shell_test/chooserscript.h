#pragma once
// Answering the contact and number choosers as a user would: a script of steps, one per
// modal dialog in the order they open, and three contacts to choose from.
#include "platform/pim/pimcontactrecord.h"

#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace zvtest {

inline constexpr int kAnn = int32_t(0x80000000u + 1);  // Ann Adams: one mobile number, +15550100
inline constexpr int kBob = int32_t(0x80000000u + 2);  // Bob Brown: home +15550200, work +15550201
inline constexpr int kCy = int32_t(0x80000000u + 3);   // Cy Cole: no numbers

/// Ann, Bob and Cy, as the contacts volume holds them.
std::vector<zv::PimContactRecord> ThreeContacts();

/// Answers the modal dialogs as they open, one step each, in order. A dialog that opens
/// when no step is left is cancelled (and the test fails) so that nothing hangs; steps
/// left over when the script ends fail the test too.
class ModalScript {
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalScript(std::deque<Step> steps);
    ~ModalScript();
    int Opened() const { return m_opened; }

private:
    void Poll();
    std::deque<Step> m_steps;
    QTimer m_timer;
    QWidget *m_last = nullptr;
    int m_opened = 0;
};

/// Chooses the contact `id` in the contact chooser with "Done".
ModalScript::Step PickContact(int id);
/// Chooses the row showing field `type` in the number chooser with Enter.
ModalScript::Step PickNumber(int type);
/// Closes the dialog as "Cancel" does.
ModalScript::Step Cancel();

}  // namespace zvtest
