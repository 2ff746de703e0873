#include "game/data/B_Rewards.h"

namespace {
template <class Enum>
void ReadEnum(const RowReader& r, const char* key, Enum& out) {
    int32_t v = static_cast<int32_t>(out);
    r.Int(key, v);
    out = static_cast<Enum>(v);  // unknown values are kept; readers match only the ones they know
}

// The columns an achievement and a daily quest share: the goal, its target and its reward.
template <class Goal>
void ReadGoal(const RowReader& r, Goal& row) {
    ReadEnum(r, "type", row.type);
    r.Text("id", row.id);
    r.Text("name", row.name);
    r.Int("value", row.value);
    r.Text("reward", row.reward);
}

}  // namespace

void B_Achievement::Read(const RowReader& r, B_Achievement& row) { ReadGoal(r, row); }

void B_DailyQuest::Read(const RowReader& r, B_DailyQuest& row) {
    r.Int("date", row.date);
    ReadGoal(r, row);
}

void B_DailyLogin::Read(const RowReader& r, B_DailyLogin& row) {
    r.Int("day", row.day);
    r.Text("id", row.id);
    r.Text("name", row.name);
    r.Text("reward", row.reward);
}
