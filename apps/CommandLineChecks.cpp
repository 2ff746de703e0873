/*
 * Builds CLI11 validators that answer an accepted value with an empty string and a refused one
 * with a phrase starting "must be". Refusal looks for that wording when it turns CLI11's message
 * into a sentence, so the two have to change together. The number checks share ParseUnsigned,
 * while an unknown language falls back to English instead of ending the run.
 */
#include "CommandLineChecks.h"

#include <cstdio>
#include <limits>

#include "game/data/Language.h"

namespace cli_checks {

namespace {

// Digits only (no sign, no spaces), parsed without overflow.
bool ParseUnsigned(const std::string& s, unsigned long long& out) {
    // The largest 64-bit value has 20 digits; longer text is refused even if it is only zero
    // padding.
    if (s.empty() || s.size() > 20) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const unsigned long long d = static_cast<unsigned long long>(c - '0');
        // Checked before multiplying, as unsigned overflow wraps silently. With out at
        // 1844674407370955161, a next digit of 5 just fits and a 6 is refused.
        if (out > (std::numeric_limits<unsigned long long>::max() - d) / 10) return false;
        out = out * 10 + d;
    }
    return true;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
    const std::string words = max < 0 ? "must be " + std::to_string(min) + " or more"
                                      : "must be from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, words](std::string& s) -> std::string {
            unsigned long long v = 0;
            // A negative max means no upper limit. min must not be negative, because the cast
            // would turn it into a huge bound.
            if (!ParseUnsigned(s, v) || v < static_cast<unsigned long long>(min) ||
                (max >= 0 && v > static_cast<unsigned long long>(max)))
                return words;
            return {};
        },
        max < 0 ? "INT >= " + std::to_string(min) : "INT " + std::to_string(min) + ".." + std::to_string(max));
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            unsigned long long v = 0;
            return ParseUnsigned(s, v) ? std::string() : "must be a whole number from 0 to 18446744073709551615";
        },
        "UINT64");
}

CLI::Validator OneOf(const std::vector<std::string>& names) {
    return CLI::Validator(
        [names](std::string& s) -> std::string {
            for (const std::string& n : names)
                if (s == n) return {};
            return "must be one of " + Join(names);
        },
        "NAME");
}

std::string Refusal(const CLI::App*, const CLI::Error& e) {
    // CLI11 writes "--option: problem"; ours read as one sentence: "--option must be ...".
    std::string what = e.what();
    // Only a message starting with "--" loses its colon: "--matches: must be 1 or more" becomes
    // "--matches must be 1 or more".
    if (const size_t colon = what.find(": must "); what.rfind("--", 0) == 0 && colon != std::string::npos)
        what.erase(colon, 1);
    return what + "\nRun with --help for more information.\n";
}

std::string ShippedLanguageOrEnglish(const std::string& code) {
    if (code.empty() || IsShippedLanguage(code)) return code;
    std::fprintf(stderr, "--lang: there are no texts for \"%s\"; the codes are %s. Playing in English.\n",
                 code.c_str(), Join(ShippedLanguageCodes()).c_str());
    return "en";
}

}  // namespace cli_checks
