/*
 * Makes a foreign SQLite file through DeviceDatabase itself, with one creation step that makes and
 * fills a notes table, and reads files back as bytes for comparison.
 */
#include "foreignfile.h"

#include "platform/core/devicedatabase.h"

#include <QFile>

namespace zvtest {
namespace {

bool MakeNotes(zv::DeviceDatabase &db)
{
    return db.Exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"
                   "INSERT INTO notes(text) VALUES('keep me');");
}

constexpr std::string_view kNoteTables[] = {"notes"};
constexpr zv::MigrationStep kNoteSteps[] = {MakeNotes};

}  // namespace

bool MakeForeignSqliteFile(const QString &path, bool stamped)
{
    // An existing path is refused, so a test never writes over a file it did not make.
    if (QFile::exists(path))
        return false;
    // An unstamped file gets application id 0.
    const zv::DatabaseKind kind{stamped ? 0x4E4F5445 : 0, kNoteTables, kNoteSteps};
    std::unique_ptr<zv::DeviceDatabase> db;
    return zv::DeviceDatabase::Open(path, kind, zv::DeviceDatabase::Mode::Create, &db) == zv::S_OK;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace zvtest
