/*
 * Converts a gyro model to JSON and back, the pair that DatabaseManager uses to copy models.
 * ToString goes through the virtual ToJson, so a derived model gets its own text without
 * overriding ToString.
 */
#include "game/data/P_Gyro.h"

#include <nlohmann/json.hpp>

namespace {
// The getters return references, so the empty result must be an object that outlives the call.
const std::string kEmpty;
}

nlohmann::ordered_json P_Inspector::ToJson() const { return nlohmann::ordered_json::object(); }

std::string P_Inspector::ToString() const {
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const std::string& P_Gyro::name() const { return header ? header->Name() : kEmpty; }
const std::string& P_Gyro::description() const { return header ? header->Description() : kEmpty; }
const std::string& P_Gyro::headerId() const { return header ? header->ID() : kEmpty; }

nlohmann::ordered_json P_Gyro::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = id;
    j["header"] = header ? header->ToJson() : nullptr;
    j["rank"] = rank ? rank->ToJson() : nullptr;
    j["price"] = price;
    return j;
}

std::optional<P_Gyro> P_Gyro::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    try {
        P_Gyro g;
        RowReader top(j, "gyro");
        top.Text("id", g.id);
        top.Int("price", g.price);
        // Null, which ToJson writes for a missing family, and an absent key both leave the
        // optional empty.
        if (auto it = j.find("header"); it != j.end() && it->is_object()) {
            B_GyroHeader h;
            B_GyroHeader::Read(RowReader(*it, "gyro.header"), h);
            g.header = std::move(h);
        }
        if (auto it = j.find("rank"); it != j.end() && it->is_object()) {
            B_Rank r;
            B_Rank::Read(RowReader(*it, "gyro.rank"), r);
            g.rank = std::move(r);
        }
        return g;
    } catch (const TableShapeError&) {
        return std::nullopt;
    }
}
