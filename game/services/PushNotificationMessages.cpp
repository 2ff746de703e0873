/*
 * Reads the reminder texts from their JSON asset. FromJson checks the two outer objects, lets
 * ReadTexts fill both lists of a local value and moves it out only when both succeed. The lists
 * may differ in length; nothing here compares them.
 */
#include "game/services/PushNotificationMessages.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadTexts(const nlohmann::json& property, const char* key, std::vector<std::string>& out, std::string& error) {
    auto it = property.find(key);
    if (it == property.end()) return true;  // absent: no texts
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not an array";
        return false;
    }
    // An entry that is not a string keeps its place as an empty text, since skipping it would pair
    // later titles with the wrong bodies: ["a", 5, "c"] reads as "a", "", "c".
    for (const auto& v : *it) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return true;
}

}  // namespace

bool PushNotificationMessages::FromJson(std::string_view text, PushNotificationMessages& out, std::string& error) {
    // With exceptions off, a syntax error yields a discarded value and shares the refusal of a
    // non-object.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto prop = j.find("pushNotificationProperty");
    if (prop == j.end() || !prop->is_object()) {
        error = "no \"pushNotificationProperty\" object";
        return false;
    }
    PushNotificationMessages read;
    if (!ReadTexts(*prop, "t", read.pushNotificationProperty.t, error) ||
        !ReadTexts(*prop, "b", read.pushNotificationProperty.b, error))
        return false;
    out = std::move(read);
    return true;
}
