#pragma once

#include <iosfwd>

#include "text.h"

namespace host {

/// Rows of text under a line of headings, in columns as wide as their content.
class Table {
public:
    enum Alignment { kLeft, kRight };

    struct Column {
        std::string heading;
        Alignment alignment = kLeft;
    };

    explicit Table(std::vector<Column> columns);

    /// One cell for each column.
    void Add(Words row) { m_Rows.push_back(std::move(row)); }

    /// Leaves out the columns that have nothing but their heading.
    friend std::ostream& operator<<(std::ostream& out, const Table& table);

private:
    std::vector<Column> m_Columns;
    std::vector<Words> m_Rows;
};

}  // namespace host
