#pragma once
// The reward of an achievement, daily quest or daily login row: a key and a quantity separated
// by ";" ("CRYSTAL;25" is 25 Crystal). Pieces after the second are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RewardText {
public:
    struct Reward {
        std::string key;
        int32_t quantity = 0;
        bool valid = true;  // false: the quantity was no whole decimal number; it pays nothing
    };

    // None when the text holds no ";" (no reward: the row keeps what it had). A quantity that
    // is not a signed decimal 32-bit integer (white space around it allowed) reads as 0 and logs
    // a warning naming `rowId` when `warn` is set (rows warn once per text, not on every refresh).
    static std::optional<Reward> Read(std::string_view text, std::string_view rowId, bool warn = true);
    static std::optional<int32_t> ParseQuantity(std::string_view piece);
    // "25x".
    static std::string QuantityLabel(int32_t quantity) { return std::to_string(quantity) + "x"; }
};
