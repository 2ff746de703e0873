#pragma once
// The body of ParseTableRows (TableJson.h), apart so that only the code that parses tables reads
// it. The JSON itself is read out of line (ReadTableRows), once for every row type.
#include <cstddef>
#include <functional>

#include "game/data/TableJson.h"

// The rows of a table text, each handed to `readRow` in order, after `begin` was told how many
// there are. False with `error` set for text that is not a table, or a row that is not of its
// shape (a TableShapeError from readRow); `readRow` is not called for blank text or an absent "c".
bool ReadTableRows(std::string_view text, const std::function<void(std::size_t count)>& begin,
                   const std::function<void(const RowReader& row)>& readRow, std::string& error);

template <class Row>
bool ParseTableRows(std::string_view text, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    std::vector<Row> out;
    const bool read = ReadTableRows(
        text, [&](std::size_t count) { out.reserve(count); },
        [&](const RowReader& reader) {
            Row row;
            Row::Read(reader, row);
            out.push_back(std::move(row));
        },
        error);
    if (read) rows = std::move(out);
    return read;
}
