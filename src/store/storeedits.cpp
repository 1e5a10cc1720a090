#include "store/storeedits.h"

#include "model/textmessage.h"
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapimessage.h"
#include "platform/mapi/msgstore.h"
#include "store/storesession.h"

namespace zv {

using namespace zv::mapi;

namespace {

// Opens the folder `folderEntry` of `store` as a folder; a failure, or an entry that
// is not a folder, answers negative and leaves `folder` empty.
Result OpenFolder(MsgStore &store, const QByteArray &folderEntry, MapiPtr<MapiFolder> *folder)
{
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    const Result hr = store.OpenEntry(folderEntry, nullptr, 0, &type, object.Receive());
    if (Failed(hr))
        return hr;
    void *asFolder = nullptr;
    if (Failed(object->QueryInterface(IID_IMAPIFolder, &asFolder)) || !asFolder)
        return E_NOINTERFACE;
    *folder = MapiPtr<MapiFolder>(static_cast<MapiFolder *>(asFolder));
    return S_OK;
}

// Deletes `entry` from the folder the store names with `folderProperty` (Sent Items or
// the Outbox). A folder that cannot be named or opened shows its text.
Result DeleteFromOutgoingFolder(StoreSession &session, MsgStore &store, uint32_t folderProperty,
                                const QByteArray &entry)
{
    Row values;
    Result hr = store.GetProps({folderProperty}, MAPI_UNICODE, &values);
    if (Failed(hr)) {
        session.ShowMessage(nullptr, QStringLiteral("Outgoing GetProps Failed."));
        return hr;
    }
    // A store without the folder answers a warning with an error value in its place;
    // its empty identifier then fails to open, which reports it.
    const QByteArray folderEntry =
        values.size() == 1 && values[0].ulPropTag == folderProperty ? values[0].bin : QByteArray();
    MapiPtr<MapiFolder> folder;
    hr = OpenFolder(store, folderEntry, &folder);
    if (Failed(hr)) {
        session.ShowMessage(nullptr, QStringLiteral("Outgoing OpenEntry Failed."));
        return hr;
    }
    return folder->DeleteMessages({entry}, 0, nullptr, 0);
}

Result DeleteFromReceiveFolder(MsgStore &store, const QByteArray &entry)
{
    QByteArray folderEntry;
    Result hr = store.GetReceiveFolder(QString(), MAPI_UNICODE, &folderEntry);
    if (Failed(hr))
        return hr;
    MapiPtr<MapiFolder> folder;
    hr = OpenFolder(store, folderEntry, &folder);
    if (Failed(hr))
        return hr;
    return folder->DeleteMessages({entry}, 0, nullptr, 0);
}

}  // namespace

Result DeleteMessageInStore(StoreSession &session, MsgStore &store, const QByteArray &entry, int32_t kind)
{
    if (kind == MESSAGE_RECEIVED)
        return DeleteFromReceiveFolder(store, entry);
    const Result hr = DeleteFromOutgoingFolder(session, store, PR_IPM_SENTMAIL_ENTRYID, entry);
    // An outgoing message is in Sent Items only once it was sent; one the messaging
    // system could not send (or has not sent yet) is still in the Outbox.
    if (kind == MESSAGE_OUTGOING && hr == MAPI_E_NOT_FOUND)
        return DeleteFromOutgoingFolder(session, store, PR_IPM_OUTBOX_ENTRYID, entry);
    return hr;
}

Result MarkMessageReadInStore(MsgStore &store, const QByteArray &entry)
{
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    Result hr = store.OpenEntry(entry, nullptr, 0, &type, object.Receive());
    if (Failed(hr))
        return hr;
    void *asMessage = nullptr;
    object->QueryInterface(IID_IMessage, &asMessage);
    if (!asMessage)
        return E_OUTOFMEMORY;
    const MapiPtr<MapiMessage> message(static_cast<MapiMessage *>(asMessage));
    Row values;
    hr = message->GetProps({PR_MESSAGE_FLAGS}, 0, &values);
    if (values.empty() || values[0].ulPropTag != PR_MESSAGE_FLAGS)
        return E_FAIL;
    if (values[0].l & MSGFLAG_READ)
        return hr;
    return message->SetProps({PropLong(PR_MESSAGE_FLAGS, values[0].l | MSGFLAG_READ)});
}

}  // namespace zv
