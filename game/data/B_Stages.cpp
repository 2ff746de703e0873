#include "game/data/B_Stages.h"

void B_Stage::Read(const RowReader& r, B_Stage& row) {
    r.Int("s", row.s);
    r.Int("e", row.e);
    r.Int("ar", row.ar);
    r.Int("am", row.am);
    r.Int("w", row.w);
    r.Int("wa", row.wa);
    r.Int("o", row.o);
    r.Int("sz", row.sz);
    r.Float("m", row.m);
    r.Int("xg", row.xg);
    r.Int("xn", row.xn);
    r.Int("b", row.b);
}

const B_Stage* B_Stages::GetStage(int32_t stage) const {
    // The comparison is with the row count, not the largest "s".
    int32_t key = stage;
    if (static_cast<int64_t>(c.size()) < stage) {
        int32_t rem = stage % 10;  // sign of stage, as the table's levels are
        key = rem > 0 ? 20 + rem : 30;
    }
    return Find(&B_Stage::Stage, key);
}
