#pragma once
// The body of ParseTableRows (TableJson.h), apart so that only the code that parses tables reads
// the whole JSON library.
#include <nlohmann/json.hpp>

#include "game/data/TableJson.h"

template <class Row>
bool ParseTableRows(std::string_view text, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    if (IsBlank(text)) return true;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not JSON at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    } catch (const nlohmann::json::out_of_range& e) {  // a number too large for a double
        error = std::string("not JSON: ") + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "not a table object {\"c\": [...]} at byte 1";
        return false;
    }
    auto it = doc.find("c");
    if (it == doc.end() || it->is_null()) return true;  // a table without a rows array has no rows
    if (!it->is_array()) {
        error = "\"c\" is not an array";
        return false;
    }
    try {
        std::vector<Row> out;
        out.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& el = (*it)[i];
            std::string path = "c[" + std::to_string(i) + "]";
            if (!el.is_object()) throw TableShapeError(path + " is not an object");
            Row row;
            Row::Read(RowReader(el, path), row);
            out.push_back(std::move(row));
        }
        rows = std::move(out);
    } catch (const TableShapeError& e) {
        error = e.what();
        return false;
    }
    return true;
}
