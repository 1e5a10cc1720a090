/*
 * Builds the three contacts and the scripted answers that the shell tests use to drive the contact
 * and number choosers. A test creates a ModalScript with one Step per dialog it expects. The
 * script's timer looks for a newly active modal widget and hands it to the next step, which picks
 * a row by its item data and then closes the dialog with a key.
 */
#include "chooserscript.h"

#include "dialogs/chooserlist.h"
#include "dialogs/selectcontactdialog.h"
#include "dialogs/selectnumberdialog.h"
#include "resources/controlids.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace zvtest {

std::vector<zv::PimContactRecord> ThreeContacts()
{
    // Ann has one number, Bob two and Cy none, so the number chooser offers one, two or no rows.
    // The header's kAnn, kBob and kCy are these oids with the high bit set.
    zv::PimContactRecord ann;
    ann.oid = 1;
    ann.sortName = QStringLiteral("Adams Ann");
    ann.firstName = QStringLiteral("Ann");
    ann.lastName = QStringLiteral("Adams");
    ann.mobileTelephoneNumber = QStringLiteral("+15550100");
    zv::PimContactRecord bob;
    bob.oid = 2;
    bob.sortName = QStringLiteral("Brown Bob");
    bob.firstName = QStringLiteral("Bob");
    bob.lastName = QStringLiteral("Brown");
    bob.homeTelephoneNumber = QStringLiteral("+15550200");
    bob.businessTelephoneNumber = QStringLiteral("+15550201");
    zv::PimContactRecord cy;
    cy.oid = 3;
    cy.sortName = QStringLiteral("Cole Cy");
    cy.firstName = QStringLiteral("Cy");
    cy.lastName = QStringLiteral("Cole");
    return {ann, bob, cy};
}

ModalScript::ModalScript(std::deque<Step> steps) : m_steps(std::move(steps))
{
    // Polling from the event loop every 5 ms lets the script answer a dialog while the test's own
    // call is blocked inside that dialog's modal loop.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(5);
}

ModalScript::~ModalScript() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog(s) never opened"; }

void ModalScript::Poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Remembering the last dialog answered stops a dialog that is still open at the next poll from
    // taking a second step.
    if (!modal || modal == m_last)
        return;
    m_last = modal;
    ++m_opened;
    if (m_steps.empty()) {
        ADD_FAILURE() << "an unexpected dialog opened";
        modal->close();
        return;
    }
    // The step is removed before it runs, so a dialog opened by its key is matched to the
    // following step.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(modal);
}

ModalScript::Step PickContact(int id)
{
    return [id](QWidget *modal) {
        auto *dialog = qobject_cast<zv::SelectContactDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        zv::ChooserList &list = *dialog->List();
        for (int row = 0; row < list.Rows(); ++row) {
            // If no row carries `id`, the selection is left unchanged and F1 is still pressed.
            if (list.model()->index(row, 0).data(zv::ItemDataRole).toInt() == id)
                list.SelectRow(row);
        }
        QTest::keyClick(dialog, Qt::Key_F1);
    };
}

ModalScript::Step PickNumber(int type)
{
    return [type](QWidget *modal) {
        auto *dialog = qobject_cast<zv::SelectNumberDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        zv::ChooserList &list = *dialog->List();
        for (int row = 0; row < list.Rows(); ++row) {
            if (list.model()->index(row, 0).data(zv::ImageIndexRole).toInt() == type)
                list.SelectRow(row);
        }
        QTest::keyClick(&list, Qt::Key_Return);
    };
}

ModalScript::Step Cancel()
{
    return [](QWidget *modal) { modal->close(); };
}

}  // namespace zvtest
