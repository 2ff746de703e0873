/*
 * Turns a map of strings into JSON text and back, and formats a UTC time stamp. Damage found while
 * reading is reported in the returned record, and writing falls back to a second, lenient pass.
 */
#include "engine/platform/SettingsRecord.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace eng {

SettingsRecordRead ReadSettingsRecord(const std::string& text) {
    SettingsRecordRead read;
    // The false turns exceptions off, so a syntax error gives a discarded value instead.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        read.problem = "it is not valid JSON";
        return read;
    }
    if (!parsed.is_object()) {
        read.problem = "it is not a JSON object";
        return read;
    }
    for (auto& [key, value] : parsed.items()) {
        // A wrong type costs only its own entry: {"a":"x","b":3} gives a = "x" in values and ("b",
        // "number") in notStrings.
        if (value.is_string()) read.values[key] = value.get<std::string>();
        else read.notStrings.emplace_back(key, value.type_name());
    }
    return read;
}

std::string WriteSettingsRecord(const SettingsValues& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    try {
        // A plain dump is strict and throws type_error on invalid UTF-8.
        return object.dump();
    } catch (const nlohmann::json::type_error&) {
        Log::Warning("settings: a value is not valid UTF-8; the bad bytes are stored as U+FFFD");
        return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::string SettingsRecordStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

}  // namespace eng
