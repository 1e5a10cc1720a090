/*
 * Fetches a contact's picture stream through the contacts application and decodes it to a square
 * image, with a null image at the first step that fails.
 */
#include "contacts/contactpicture.h"

#include "platform/pim/contactsapp.h"
#include "platform/pim/picturedecoder.h"

namespace zv {

QImage GetContactPicture(ContactsApp *app, uint32_t contactId, int size)
{
    if (contactId == 0xFFFFFFFFu || !app || size < 1)
        return QImage();
    std::unique_ptr<ContactItem> item;
    if (Failed(app->GetItemFromOidEx(contactId, 0, item)) || !item)
        return QImage();
    std::unique_ptr<QIODevice> stream;
    if (Failed(item->OpenProperty(PIM_PROP_PICTURE, stream)) || !stream)
        return QImage();
    // The stream's length decides whether there is a picture at all.
    if (stream->size() == 0 || !stream->seek(0))
        return QImage();
    QImage picture;
    // A failed decode returns a fresh null image, not whatever the decoder left in picture.
    if (Failed(DecodeSquarePicture(*stream, size, picture)))
        return QImage();
    return picture;
}

}  // namespace zv
