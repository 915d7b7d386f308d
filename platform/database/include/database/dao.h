#pragma once

#include <string>
#include <utility>
#include <vector>

#include "database/database.h"
#include "database/keywords.h"

// A library that calls query() without linking libdatabase defines DATABASE_NOT_LINKED. The function's address is then
// null unless libdatabase was loaded with that library or before it.
#ifdef DATABASE_NOT_LINKED
#define DATABASE_QUERY_API DATABASE_API __attribute__((weak))
#else
#define DATABASE_QUERY_API DATABASE_API
#endif

namespace DatabaseWrapper {

/// Read access to one SQLite file.
class DatabaseDAO {
public:
    /// Does not touch the file.
    explicit DatabaseDAO(std::string path) : m_Path(std::move(path)) {}

    /// Runs one statement with `values` bound, as texts, to its parameters. Returns all cells, row after row; a null
    /// cell is the empty text. Throws std::runtime_error on any failure, a missing file among them.
    /// Any number of threads may call it at once.
    DATABASE_QUERY_API std::vector<std::string> query(const std::string& statement,
                                                      const std::vector<std::string>& values) const;

private:
    std::string m_Path;

    // The caller makes the object and the platform's libdatabase works on it, so it needs room for that library's own.
    std::string m_LayerText;
    std::vector<std::string> m_LayerList;
};

}  // namespace DatabaseWrapper
