#pragma once
// The value of an analytics parameter as the event carries it: an integer in decimal, a bool
// as "True" or "False", a text unchanged.
#include <concepts>
#include <string>
#include <string_view>

class AnalyticValue {
public:
    AnalyticValue(bool value) : text_(value ? "True" : "False") {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    AnalyticValue(T value) : text_(std::to_string(value)) {}
    AnalyticValue(const char* value) : text_(value ? value : "") {}
    AnalyticValue(std::string_view value) : text_(value) {}
    AnalyticValue(const std::string& value) : text_(value) {}
    template <std::floating_point T>
    AnalyticValue(T) = delete;  // no event of the game carries a fraction

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
