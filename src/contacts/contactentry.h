#pragma once
// One contact of the contacts table: its identifier and the three names read from
// the contacts database. Numbers and addresses are fetched on demand by `id`.
#include <QString>
#include <cstdint>

namespace zv {

struct ContactEntry {
    uint32_t id = 0xFFFFFFFF;  // record identifier + 0x80000000; 0xFFFFFFFF when unknown
    QString sortName;          // the database's sort key; also the fallback display name
    QString firstName;         // given name, leading white space removed
    QString lastName;          // family name, leading white space removed
};

}  // namespace zv
