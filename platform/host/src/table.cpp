/*
 * Writes a table in two passes: the first measures every column over all rows, and the second
 * writes the headings and the rows padded to those widths.
 */
#include "table.h"

#include <algorithm>
#include <ostream>

namespace host {
namespace {

constexpr std::string_view kGap = "  ";

/// In characters of UTF-8.
std::size_t Width(const std::string& text)
{
    const auto continues_a_character = [](unsigned char byte) { return byte >> 6 == 0b10; };
    // The top bits 10 mark a continuation byte, so the two bytes C3 A9 count as one character.
    return text.size() - std::ranges::count_if(text, continues_a_character);
}

}  // namespace

Table::Table(std::vector<Column> columns) : m_Columns(std::move(columns)) {}

std::ostream& operator<<(std::ostream& out, const Table& table)
{
    Words headings;
    std::vector<std::size_t> widths;
    for (const Table::Column& column : table.m_Columns) {
        std::size_t width = 0;
        // The number of widths so far is the index of the column being measured. A row with too
        // few cells makes at() throw before anything is written.
        for (const Words& row : table.m_Rows) width = std::max(width, Width(row.at(widths.size())));
        // A width of 0 marks a column without content, which the lambda below skips.
        widths.push_back(width == 0 ? 0 : std::max(width, Width(column.heading)));
        headings.push_back(column.heading);
    }

    const auto write = [&](const Words& row) {
        std::string line;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            if (widths[column] == 0) continue;
            const std::string padding(widths[column] - Width(row[column]), ' ');
            line += table.m_Columns[column].alignment == Table::kLeft ? row[column] + padding : padding + row[column];
            line += kGap;
        }
        // For a line of blanks only, npos + 1 wraps to 0 and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    write(headings);
    std::ranges::for_each(table.m_Rows, write);
    return out;
}

}  // namespace host
