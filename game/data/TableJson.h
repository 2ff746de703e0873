#pragma once
// Reading the game's table files: one JSON object {"c": [row, ...]} per table. A file that is
// not JSON, or not of the table's shape (a row that is not an object, a listed key of the wrong
// type), is rejected with a message naming the position; keys not listed are ignored and a
// missing key leaves its field at the row's default.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Thrown by RowReader; caught by ParseTable, never seen by the game.
struct TableShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RowReader {
public:
    RowReader(const nlohmann::json& row, std::string path) : row_(row), path_(std::move(path)) {}

    void Int(const char* key, int32_t& out) const;
    void Float(const char* key, float& out) const;
    void Text(const char* key, std::string& out) const;

    const nlohmann::json& row() const { return row_; }
    const std::string& path() const { return path_; }

private:
    const nlohmann::json* Find(const char* key) const;
    [[noreturn]] void Fail(const char* key, const char* expected) const;

    const nlohmann::json& row_;
    std::string path_;
};

// Parses `text` into rows of Row (each read by Row::Read(RowReader&)). An empty (or blank) text
// gives no rows and true. False with `error` set for text that is not a table. Defined in
// TableParse.h, which only the loaders need.
template <class Row>
bool ParseTableRows(std::string_view text, std::vector<Row>& rows, std::string& error);

bool IsBlank(std::string_view text);
