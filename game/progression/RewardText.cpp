/*
 * Splits a reward text at its semicolons and reads the second piece strictly as a number. Read
 * separates "no reward" (nothing returned) from "reward with a bad quantity" (valid is false, the
 * key is kept).
 */
#include "game/progression/RewardText.h"

#include <charconv>
#include <cctype>

#include "game/core/Tarvo.h"

std::optional<int32_t> RewardText::ParseQuantity(std::string_view piece) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!piece.empty() && space(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && space(piece.back())) piece.remove_suffix(1);
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is stripped by hand; without this
        // check "+-5" would then read as -5.
        if (!piece.empty() && piece.front() == '-') return std::nullopt;  // "+-5"
    }
    if (piece.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value, 10);
    // Digits must fill the whole piece and fit 32 bits: "25x" stops early and 3000000000 is out of
    // range, so both are refused.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<RewardText::Reward> RewardText::Read(std::string_view text, std::string_view rowId, bool warn) {
    const size_t first = text.find(';');
    if (first == std::string_view::npos) return std::nullopt;
    Reward reward;
    reward.key = std::string(text.substr(0, first));
    std::string_view rest = text.substr(first + 1);
    // For "GYRO;1;x" this is "1"; with no second ";" find gives npos and the whole rest is taken.
    const std::string_view piece = rest.substr(0, rest.find(';'));
    if (std::optional<int32_t> quantity = ParseQuantity(piece)) {
        reward.quantity = *quantity;
    } else {
        reward.valid = false;
        if (warn)
            Tarvo::LogWarning("Reward of " + std::string(rowId) + ": quantity \"" + std::string(piece) +
                          "\" is not a whole number; it pays nothing");
    }
    return reward;
}
