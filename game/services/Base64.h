#pragma once
// Standard base64 (RFC 4648, with padding), for the pictures handed to the sharing bridge.
#include <optional>
#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);
// None for anything that is not padded standard base64 (whitespace is not accepted).
std::optional<std::string> Base64Decode(std::string_view text);
