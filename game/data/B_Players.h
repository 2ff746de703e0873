#pragma once
// Base names of computer players (the match adds two digits).
#include <string>
#include <vector>

#include "game/data/B_Table.h"
#include "game/data/TableJson.h"

class B_Player {
public:
    const std::string& PlayerName() const { return p; }
    const std::string& GyroId() const { return g; }

    static void Read(const RowReader& r, B_Player& row) {
        r.Text("p", row.p);
        r.Text("g", row.g);
    }

private:
    std::string p, g;
};

class B_Players : public B_Table<B_Player> {
public:
    using B_Table::B_Table;
};
