#include "store/messagesender.h"

#include "model/modeltables.h"
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/ui/waitcursor.h"
#include "resources/stringtable.h"
#include "store/storesession.h"

namespace zv {

using namespace zv::mapi;

namespace {

// The store's Drafts folder, opened; a failing read or open shows its text.
Result OpenDrafts(StoreSession &session, QWidget *owner, MsgStore &store, MapiPtr<MapiFolder> *drafts)
{
    Row values;
    Result hr = store.GetProps({PR_DRAFTS_ENTRYID}, MAPI_UNICODE, &values);
    // A store without the property answers a warning with an error value in its place:
    // there is no Drafts folder to write into, which is as much a failure as an error.
    if (!Failed(hr) && (values.size() != 1 || values[0].ulPropTag != PR_DRAFTS_ENTRYID))
        hr = values.size() == 1 && Failed(values[0].l) ? values[0].l : MAPI_E_NOT_FOUND;
    if (Failed(hr)) {
        session.ShowMessage(owner, QStringLiteral("Draft GetProps Failed."));
        return hr;
    }
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    hr = store.OpenEntry(values[0].bin, nullptr, 0, &type, object.Receive());
    auto *folder = dynamic_cast<MapiFolder *>(object.Get());
    if (!Failed(hr) && !folder)
        hr = E_NOINTERFACE;
    if (Failed(hr)) {
        session.ShowMessage(owner, QStringLiteral("Draft OpenEntry Failed."));
        return hr;
    }
    folder->AddRef();
    *drafts = MapiPtr<MapiFolder>(folder);
    return S_OK;
}

}  // namespace

Result MessageSender::SendTextMessage(QWidget *owner, const QString &name, const QString &number,
                                      const QString &text)
{
    // Nothing is written on a read-only device: the text stays typed in its box.
    if (m_session.RefuseChange(owner))
        return E_ACCESSDENIED;
    WaitCursor wait;
    const Result hr = SubmitTextMessage(owner, name, number, text);
    if (Failed(hr))
        m_session.ShowMessage(owner, QStringLiteral("Message Send Failed."));
    MailSyncMessages(m_session.Environment(), QStringLiteral("SMS"), 9);
    return hr;
}

Result MessageSender::SubmitTextMessage(QWidget *owner, const QString &name, const QString &number,
                                        const QString &text)
{
    if (!m_session.OpenSmsStore(owner)) {
        m_session.ShowMessage(owner, LoadResourceString(IDS_STORE_FAILED));
        return E_FAIL;
    }
    Result hr = S_OK;
    MapiPtr<MapiFolder> drafts;
    MapiPtr<MapiMessage> message;
    [&] {
        hr = OpenDrafts(m_session, owner, *m_session.SmsStore(), &drafts);
        if (Failed(hr))
            return;
        {
            // Held until the draft's identifier is known: the store reports the draft on
            // its own thread as soon as it exists.
            ModelLock guard(m_model.lock);
            m_model.sending.sendInProgress = true;
            m_model.sending.ownDraftCreated = false;
            m_model.sending.ownDraftEntry.clear();
            hr = drafts->CreateMessage(nullptr, 0, message.Receive());
            if (!Failed(hr) && message)
                m_model.sending.ownDraftEntry = message->EntryId();
        }
        if (Failed(hr) || !message) {
            hr = Failed(hr) ? hr : E_FAIL;
            m_session.ShowMessage(owner, QStringLiteral("Sms Fail CreateMessage"));
            return;
        }
        const Row recipient = {PropLong(PR_RECIPIENT_TYPE, int32_t(MAPI_TO)),
                               PropString(PR_ADDRTYPE, QStringLiteral("SMS")),
                               PropString(PR_EMAIL_ADDRESS, number),
                               // an empty name is an empty display name, not a missing one
                               PropString(PR_DISPLAY_NAME, name.isNull() ? QStringLiteral("") : name)};
        hr = message->ModifyRecipients(MODRECIP_ADD, {recipient});
        if (Failed(hr)) {
            m_session.ShowMessage(owner, QStringLiteral("SMS Failed Adding recipient."));
            return;
        }
        SmsAddress own;
        SmsGetPhoneNumber(m_session.Environment(), &own);  // a device without a number sends with none
        hr = message->SetProps({PropString(PR_SUBJECT, text), PropString(PR_SENDER_EMAIL_ADDRESS, own.address),
                                PropLong(PR_MSG_STATUS, MSGSTATUS_SMS), PropLong(PR_MESSAGE_FLAGS, MSGFLAG_UNSENT)});
        if (Failed(hr)) {
            m_session.ShowMessage(owner, QStringLiteral("SMS Failed 'setprop'"));
            return;
        }
        hr = message->SubmitMessage(0);
        if (Failed(hr))
            m_session.ShowMessage(owner, QStringLiteral("SMS Failed Submit"));
    }();
    message.Reset();
    drafts.Reset();
    m_session.ReleaseSmsStore();
    return Failed(hr) ? hr : S_OK;
}

bool IsOwnDraftReport(ModelTables &model, const QByteArray &entry)
{
    ModelLock guard(model.lock);
    SendFlags &s = model.sending;
    if (!s.sendInProgress || s.ownDraftCreated || s.ownDraftEntry.isEmpty() || s.ownDraftEntry != entry)
        return false;
    s.ownDraftCreated = true;
    return true;
}

}  // namespace zv
