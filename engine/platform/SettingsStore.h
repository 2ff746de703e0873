#pragma once
// The stored settings: the game's persistent key-value store of strings. Used from the main
// thread only (a store may write on a thread of its own).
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
    // Hands every change to the store's writer and returns at once; the outcome shows in
    // SaveError() later. Stores without a writer of their own flush here.
    virtual void Commit() { Flush(); }
    // Why the newest finished write failed; none once a write has succeeded again.
    virtual std::optional<std::string> SaveError() const { return std::nullopt; }

    std::string GetOr(std::string_view key, std::string_view fallback) const {
        auto value = Get(key);
        return value ? std::move(*value) : std::string(fallback);
    }
};

}  // namespace eng
