#pragma once
// A prepared statement in use: binds values, steps and reads columns, and resets the
// statement when the scope ends so the cached statement can be used again. Values are
// always bound, never pasted into SQL text.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class SqlStatement {
public:
    explicit SqlStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    /// Wraps a statement whose use goes on after this object (nothing is reset).
    static SqlStatement Borrow(sqlite3_stmt *statement)
    {
        SqlStatement s(statement);
        s.m_borrowed = true;
        return s;
    }
    SqlStatement(SqlStatement &&other) noexcept
        : m_statement(other.m_statement), m_failed(other.m_failed), m_borrowed(other.m_borrowed)
    {
        other.m_statement = nullptr;
    }
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    ~SqlStatement();

    /// False when the statement could not be prepared.
    bool Valid() const { return m_statement != nullptr; }
    SqlStatement &Bind(int index, int64_t value);
    SqlStatement &Bind(int index, const QString &value);  // a null QString binds NULL
    SqlStatement &Bind(int index, const QByteArray &value);  // a null QByteArray binds NULL
    SqlStatement &BindNull(int index);
    /// Steps once: true while a row is there; `ok` (when given) is false on an error.
    bool Next(bool *ok = nullptr);
    /// Runs a statement that answers no rows; false on an error.
    bool Run();

    bool IsNull(int column) const;
    int64_t Int(int column) const;
    QString Text(int column) const;   // a null QString for NULL
    QByteArray Blob(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
    bool m_failed = false;
    bool m_borrowed = false;  // the statement is used on after this object ends
};

}  // namespace zv
