#pragma once
// One contact as the volume stores it: names, the ten address fields and the picture.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace zv {

struct PimContactRecord {
    uint32_t oid = 0;                   // record identifier; 0 lets the volume choose one
    QString sortName;                   // sort key ("file as"); a null string is absent
    QString firstName;                  // given name; null when absent
    QString lastName;                   // family name; null when absent
    std::optional<uint32_t> sortFlags;  // secondary sort key, often absent
    QString homeTelephoneNumber;        // home phone
    QString businessTelephoneNumber;    // work phone
    QString mobileTelephoneNumber;      // mobile phone
    QString pagerNumber;                // pager
    QString email1Address;              // first e-mail address
    QString webPage;                    // web address
    QString home2TelephoneNumber;       // second home phone
    QString business2TelephoneNumber;   // second work phone
    QString email2Address;              // second e-mail address
    QString carTelephoneNumber;         // car phone
    QByteArray picture;                 // encoded image (JPEG or PNG); empty when none
};

}  // namespace zv
