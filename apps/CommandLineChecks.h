#pragma once
// Checks of the command line's values that refuse in words: "--matches must be 1 or more".
#include <CLI/CLI.hpp>

#include <string>

namespace cli_checks {

// A whole number from `min` to `max` ("must be 1 or more" when max is open).
CLI::Validator WholeNumber(long long min, long long max = -1);
// An unsigned 64-bit seed.
CLI::Validator Seed();
// One of `names`.
CLI::Validator OneOf(const std::vector<std::string>& names);
// CLI11's refusal as a line a player reads: "--matches must be 1 or more", then the --help hint.
std::string Refusal(const CLI::App* app, const CLI::Error& e);
// An unknown language code: says which codes exist on stderr and returns "en"; else `code`.
std::string ShippedLanguageOrEnglish(const std::string& code);

}  // namespace cli_checks
