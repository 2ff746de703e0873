#include "game/data/B_Rewards.h"

namespace {
template <class Enum>
void ReadEnum(const RowReader& r, const char* key, Enum& out) {
    int32_t v = static_cast<int32_t>(out);
    r.Int(key, v);
    out = static_cast<Enum>(v);  // unknown values are kept; readers match only the ones they know
}
}  // namespace

void B_Achievement::Read(const RowReader& r, B_Achievement& row) {
    ReadEnum(r, "type", row.type);
    r.Text("id", row.id);
    r.Text("name", row.name);
    r.Int("value", row.value);
    r.Text("reward", row.reward);
}

void B_DailyQuest::Read(const RowReader& r, B_DailyQuest& row) {
    r.Int("date", row.date);
    ReadEnum(r, "type", row.type);
    r.Text("id", row.id);
    r.Text("name", row.name);
    r.Int("value", row.value);
    r.Text("reward", row.reward);
}

void B_DailyLogin::Read(const RowReader& r, B_DailyLogin& row) {
    r.Int("day", row.day);
    r.Text("id", row.id);
    r.Text("name", row.name);
    r.Text("reward", row.reward);
}
