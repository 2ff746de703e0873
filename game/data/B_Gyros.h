#pragma once
// The gyro catalogue: families, variants, evolution chains, ranks, and the target table.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/data/B_Table.h"
#include "game/data/TableJson.h"

// A gyro family. Its id is also the suffix of the family's effect templates.
class B_GyroHeader {
public:
    const std::string& ID() const { return id; }
    const std::string& Name() const { return n; }
    const std::string& Description() const { return d; }
    const std::string& BlueprintID() const { return b; }

    static void Read(const RowReader& r, B_GyroHeader& row);
    nlohmann::ordered_json ToJson() const;  // {"id", "n", "d", "b"}

private:
    std::string id, n, d, b;
};

class B_GyroHeaders : public B_Table<B_GyroHeader> {
public:
    using B_Table::B_Table;
    // The first row with that id (the stored row), or none.
    const B_GyroHeader* GetByID(const std::string& id) const;
};

// A gyro variant that can be owned ("GD" + 3 digits, also its template and icon name).
class B_GyroDetail {
public:
    const std::string& ID() const { return id; }
    const std::string& HeaderID() const { return h; }
    int32_t Rank() const { return rk; }
    int32_t HP() const { return hp; }
    int32_t Attack() const { return atk; }
    int32_t Armor() const { return amr; }
    int32_t MSPD() const { return mspd; }
    int32_t Weight() const { return wt; }
    int32_t ChargeRate() const { return cr; }
    const std::string& Skills() const { return s; }
    int32_t Price() const { return p; }  // Bit for rank 1, Crystal for higher ranks

    static void Read(const RowReader& r, B_GyroDetail& row);

private:
    std::string id, h;
    int32_t rk = 0, hp = 0, atk = 0, amr = 0, mspd = 0, wt = 0, cr = 0;
    std::string s;
    int32_t p = 0;
};

class B_GyroDetails : public B_Table<B_GyroDetail> {
public:
    using B_Table::B_Table;
};

// One evolution chain: the Kilo form and the Giga form it upgrades to.
class B_GyroEvo {
public:
    const std::string& GyroHeaderID() const { return gh; }
    const std::string& KiloID() const { return kid; }
    const std::string& GigaID() const { return gid; }

    static void Read(const RowReader& r, B_GyroEvo& row);

private:
    std::string gh, kid, gid;
};

class B_GyroEvos : public B_Table<B_GyroEvo> {
public:
    using B_Table::B_Table;
};

// A rank: 1 is the basic (Kilo) form, 3 the top (Giga) form.
class B_Rank {
public:
    int32_t ID() const { return id; }
    const std::string& Name() const { return n; }
    const std::string& Color() const { return c; }

    static void Read(const RowReader& r, B_Rank& row);
    nlohmann::ordered_json ToJson() const;  // {"id", "n", "c"}

private:
    int32_t id = 0;
    std::string n, c;
};

class B_Ranks : public B_Table<B_Rank> {
public:
    using B_Table::B_Table;
    const B_Rank* GetByID(int32_t id) const;
};

class B_Target {
public:
    int32_t ID() const { return id; }
    const std::string& Name() const { return n; }
    const std::string& Color() const { return c; }

    static void Read(const RowReader& r, B_Target& row);

private:
    int32_t id = 0;
    std::string n, c;
};

class B_Targets : public B_Table<B_Target> {
public:
    using B_Table::B_Table;
};
