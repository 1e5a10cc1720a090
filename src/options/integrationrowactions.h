#pragma once
// The Options screen's two system rows acting on the system: the Messaging entry, the
// system Messaging window and the sent notice, through the program's SystemIntegration.
#include "settings/systemintegration.h"
#include "options/systemrowactions.h"

namespace zv {

class IntegrationRowActions final : public SystemRowActions {
public:
    explicit IntegrationRowActions(SystemIntegration &integration) : m_integration(integration) {}
    void TakeOverShortcut() override { m_integration.TakeOverShortcut(); }
    void RestoreShortcut() override { m_integration.RestoreShortcut(); }
    bool CloseSystemMessaging() override { return m_integration.CloseSystemMessaging(); }
    void SetSentNotice(bool on) override { m_integration.SetSentNotice(on); }

private:
    SystemIntegration &m_integration;  // the program's, outlives the window
};

}  // namespace zv
