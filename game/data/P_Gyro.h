#pragma once
// Composed models: data rows joined into what the game works with.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/data/B_Gyros.h"

class P_Inspector {
public:
    virtual ~P_Inspector() = default;
    virtual void print() const {}
    virtual nlohmann::ordered_json ToJson() const;  // {} unless a model says more
    // The object's JSON text.
    std::string ToString() const;
};

// A gyro variant with its family and rank.
class P_Gyro : public P_Inspector {
public:
    std::string id;                      // variant id
    std::optional<B_GyroHeader> header;  // its family, none when the family id has no row
    std::optional<B_Rank> rank;          // its rank, none when the rank id has no row
    int32_t price = 0;

    const std::string& name() const;         // family name, empty without a family
    const std::string& description() const;  // family description, empty without a family
    const std::string& headerId() const;     // family id, empty without a family

    // {"id": ..., "header": {"id", "n", "d", "b"}, "rank": {"id", "n", "c"}, "price": ...};
    // a missing family or rank is written as null.
    nlohmann::ordered_json ToJson() const override;
    // Reads that form back; none when it is not a gyro model.
    static std::optional<P_Gyro> FromJson(const nlohmann::json& j);
};
