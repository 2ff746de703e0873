#pragma once
// The stored settings as one record: a JSON object whose values are all strings. The file store
// and the browser's store read and write it with these, each deciding what a flaw costs.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

using SettingsValues = std::map<std::string, std::string, std::less<>>;

struct SettingsRecordRead {
    SettingsValues values;  // the string values
    std::string problem;    // why the text is no record at all ("it is not valid JSON", ...)
    // Keys whose value is not a string (left out of `values`), in key order, with the value's type.
    std::vector<std::pair<std::string, std::string>> notStrings;
};

SettingsRecordRead ReadSettingsRecord(const std::string& text);
// The record of `values`. Bytes that are not valid UTF-8 are written as U+FFFD (with a warning
// in the log) rather than failing the save.
std::string WriteSettingsRecord(const SettingsValues& values);
// The UTC time in the name of a record kept aside ("settings.json.corrupt-20261225T100000Z").
std::string SettingsRecordStamp();

}  // namespace eng
