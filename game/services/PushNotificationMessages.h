#pragma once
// The reminder texts: title i and body i form message i. Stored as a JSON asset
// {"pushNotificationProperty": {"t": [titles], "b": [bodies]}}.
#include <string>
#include <string_view>
#include <vector>

struct PushNotificationProperty {
    std::vector<std::string> t;
    std::vector<std::string> b;
    const std::vector<std::string>& Title() const { return t; }
    const std::vector<std::string>& Body() const { return b; }
};

struct PushNotificationMessages {
    PushNotificationProperty pushNotificationProperty;

    // False (and `out` untouched) when the text is not an asset of this shape; non-string
    // entries read as empty texts.
    static bool FromJson(std::string_view text, PushNotificationMessages& out, std::string& error);
};
