#pragma once
// Small address helpers shared by the web requests and the local file reader.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (RFC 3986),
// for query values such as "?pkg=" + UrlEncode(package).
std::string UrlEncode(std::string_view text);

// "file:///a/b%20c" or "file://localhost/a/b%20c" -> "/a/b c"; none for other hosts, a relative
// path or a bad escape.
std::optional<std::string> FileUrlToPath(std::string_view url);

// "/a/b c" -> "file:///a/b%20c".
std::string PathToFileUrl(std::string_view absolutePath);

// "HTTP" -> "http", the scheme of "http://x" or empty when there is none.
std::string UrlScheme(std::string_view url);

}  // namespace eng
