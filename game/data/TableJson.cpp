#include "game/data/TableJson.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

const nlohmann::json* RowReader::Find(const char* key) const {
    auto it = row_.find(key);
    return it == row_.end() ? nullptr : &*it;
}

void RowReader::Fail(const char* key, const char* expected) const {
    throw TableShapeError(path_ + "." + key + " is not " + expected);
}

void RowReader::Int(const char* key, int32_t& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(key, "a 32-bit integer");
        out = static_cast<int32_t>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            Fail(key, "a 32-bit integer");
        out = static_cast<int32_t>(i);
    } else {
        Fail(key, "an integer");
    }
}

void RowReader::Float(const char* key, float& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "a number");
    double d = v->get<double>();
    if (!std::isfinite(static_cast<float>(d))) Fail(key, "a finite single-precision number");
    out = static_cast<float>(d);
}

void RowReader::Text(const char* key, std::string& out) const {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(key, "a text");
    out = v->get<std::string>();
}
