/*
 * Wraps one prepared SQLite statement for a single use. The Bind calls chain and record any
 * binding error in m_failed, after which every step reports an error without reaching SQLite. Next
 * and Run step the statement, and the column readers read the current row. The destructor resets
 * the statement and clears its bindings unless it was borrowed.
 */
#include "platform/core/sqlstatement.h"

#include <sqlite3.h>

namespace zv {

SqlStatement::~SqlStatement()
{
    if (m_statement && !m_borrowed) {
        // Reset, then clear, so the next user of the cached statement starts before the first row
        // with no values left from this one.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

SqlStatement &SqlStatement::Bind(int index, int64_t value)
{
    if (m_statement && sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqlStatement &SqlStatement::Bind(int index, const QString &value)
{
    if (value.isNull())
        return BindNull(index);
    // Length in bytes: each UTF-16 unit takes two, and SQLITE_TRANSIENT makes SQLite take its own
    // copy, so `value` need not outlive the call.
    if (m_statement
        && sqlite3_bind_text16(m_statement, index, value.utf16(),
                               static_cast<int>(value.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqlStatement &SqlStatement::Bind(int index, const QByteArray &value)
{
    if (value.isNull())
        return BindNull(index);
    if (m_statement
        && sqlite3_bind_blob(m_statement, index, value.constData(), static_cast<int>(value.size()),
                             SQLITE_TRANSIENT) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqlStatement &SqlStatement::BindNull(int index)
{
    if (m_statement && sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool SqlStatement::Next(bool *ok)
{
    // An unprepared statement or a failed bind answers no row and a failed `ok`, so a caller's row
    // loop ends at once.
    if (!m_statement || m_failed) {
        if (ok)
            *ok = false;
        return false;
    }
    const int rc = sqlite3_step(m_statement);
    if (ok)
        *ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    return rc == SQLITE_ROW;
}

bool SqlStatement::Run()
{
    bool ok = false;
    // Whether a row came back is ignored: only the step's success is answered.
    Next(&ok);
    return ok;
}

bool SqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int64_t SqlStatement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

// Whether every byte is 7-bit ASCII, where UTF-8 and Latin-1 agree.
static bool IsAscii(const unsigned char *bytes, int size)
{
    unsigned char seen = 0;
    for (int i = 0; i < size; ++i)
        seen |= bytes[i];
    // OR keeps any high bit that was set, e.g. 0x41 | 0xC3 = 0xC3, which is not below 0x80.
    return seen < 0x80;
}

QString SqlStatement::Text(int column) const
{
    // Nearly all stored text is plain ASCII: widened here it takes one allocation, where
    // SQLite's UTF-16 form takes a translated copy of its own first. Other text keeps
    // SQLite's conversion, so what a string reads as never depends on the path.
    const unsigned char *utf8 = sqlite3_column_text(m_statement, column);
    if (!utf8)
        return QString();
    const int size = sqlite3_column_bytes(m_statement, column);
    if (IsAscii(utf8, size))
        return QString::fromLatin1(reinterpret_cast<const char *>(utf8), size);
    const void *text = sqlite3_column_text16(m_statement, column);
    if (!text)
        return QString();
    const int bytes = sqlite3_column_bytes16(m_statement, column);
    // bytes16 counts bytes, so half of it is the number of UTF-16 units.
    return QString(reinterpret_cast<const QChar *>(text), bytes / 2);
}

QByteArray SqlStatement::Blob(int column) const
{
    const void *data = sqlite3_column_blob(m_statement, column);
    const int bytes = sqlite3_column_bytes(m_statement, column);
    // A null pointer comes both for NULL and for a zero-length blob; the column type tells them
    // apart, so an empty blob reads back as an empty but non-null array.
    if (!data)
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL ? QByteArray() : QByteArray("");
    return QByteArray(static_cast<const char *>(data), bytes);
}

}  // namespace zv
