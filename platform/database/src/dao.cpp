#include "database/dao.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace DatabaseWrapper {
namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

void Require(int expected, int result, const Connection& connection)
{
    if (result != expected) throw std::runtime_error(sqlite3_errmsg(connection.get()));
}

Connection OpenReadOnly(const std::string& path)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    Connection connection(handle, &sqlite3_close);  // a failed open hands out a handle too
    Require(SQLITE_OK, result, connection);
    return connection;
}

/// The statement refers to `values` for as long as it lives.
Statement Prepare(const Connection& connection, const std::string& text, const std::vector<std::string>& values)
{
    sqlite3_stmt* handle = nullptr;
    Require(SQLITE_OK, sqlite3_prepare_v2(connection.get(), text.c_str(), -1, &handle, nullptr), connection);
    Statement statement(handle, &sqlite3_finalize);

    if (std::cmp_not_equal(sqlite3_bind_parameter_count(handle), values.size())) {
        throw std::runtime_error("the values do not match the statement's parameters");
    }
    int parameter = 0;
    for (const std::string& value : values) {
        Require(SQLITE_OK,
                sqlite3_bind_text64(handle, ++parameter, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8),
                connection);
    }
    return statement;
}

std::string Cell(const Statement& statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement.get(), column);
    return text ? std::string(text, text + sqlite3_column_bytes(statement.get(), column)) : std::string();
}

}  // namespace

std::vector<std::string> DatabaseDAO::query(const std::string& statement, const std::vector<std::string>& values) const
{
    const Connection connection = OpenReadOnly(m_Path);
    const Statement prepared = Prepare(connection, statement, values);

    std::vector<std::string> cells;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(prepared.get())) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(prepared.get()); ++column) {
            cells.push_back(Cell(prepared, column));
        }
    }
    Require(SQLITE_DONE, result, connection);
    return cells;
}

}  // namespace DatabaseWrapper
