#pragma once
// Base names of computer players (the match adds two digits).
#include <string>
#include <vector>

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

class B_Players {
public:
    using Row = B_Player;
    B_Players() = default;
    explicit B_Players(std::vector<B_Player> rows) : c(std::move(rows)) {}
    const std::vector<B_Player>& Collections() const { return c; }

private:
    std::vector<B_Player> c;
};
