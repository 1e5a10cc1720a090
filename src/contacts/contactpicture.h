#pragma once
// A contact's own picture, decoded straight to the square the caller draws. Nothing
// is cached: the picture is fetched anew for every drawing.
#include <QImage>
#include <cstdint>

namespace zv {

class ContactsApp;

/// The picture of `contactId` as a `size` x `size` image (squeezed to the square,
/// not cropped). A null image, silently, for contact id 0xFFFFFFFF (-1), no
/// application, a contact without a picture or with an empty or unreadable one;
/// the caller then draws the default contact picture.
QImage GetContactPicture(ContactsApp *app, uint32_t contactId, int size);

}  // namespace zv
