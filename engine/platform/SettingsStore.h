#pragma once
// The stored settings: the game's persistent key-value store of strings. Used from the main
// thread only.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, std::string value) = 0;
    virtual bool Has(std::string_view key) const = 0;
    virtual void Remove(std::string_view key) = 0;
    // Writes every change durably now. False when the write failed (the changes stay pending
    // and the previous record stays on disk).
    virtual bool Flush() = 0;

    std::string GetOr(std::string_view key, std::string_view fallback) const {
        auto value = Get(key);
        return value ? std::move(*value) : std::string(fallback);
    }
};

}  // namespace eng
