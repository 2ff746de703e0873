/*
 * Copies the columns of gyro catalogue rows into typed fields through a RowReader, turns families
 * and ranks back into JSON, and looks those two up by id. The short keys are the table's column
 * names, so renaming one here means renaming it in the data.
 */
#include "game/data/B_Gyros.h"

#include <nlohmann/json.hpp>

void B_GyroHeader::Read(const RowReader& r, B_GyroHeader& row) {
    r.Text("id", row.id);
    r.Text("n", row.n);
    r.Text("d", row.d);
    r.Text("b", row.b);
}

nlohmann::ordered_json B_GyroHeader::ToJson() const {
    // Uses the same keys as Read, and ordered_json keeps them in the order written here.
    return {{"id", id}, {"n", n}, {"d", d}, {"b", b}};
}

const B_GyroHeader* B_GyroHeaders::GetByID(const std::string& id) const { return Find(&B_GyroHeader::ID, id); }

void B_GyroDetail::Read(const RowReader& r, B_GyroDetail& row) {
    r.Text("id", row.id);
    r.Text("h", row.h);
    r.Int("rk", row.rk);
    r.Int("hp", row.hp);
    r.Int("atk", row.atk);
    r.Int("amr", row.amr);
    r.Int("mspd", row.mspd);
    r.Int("wt", row.wt);
    r.Int("cr", row.cr);
    r.Text("s", row.s);
    r.Int("p", row.p);
}

void B_GyroEvo::Read(const RowReader& r, B_GyroEvo& row) {
    r.Text("gh", row.gh);
    r.Text("kid", row.kid);
    r.Text("gid", row.gid);
}

void B_Rank::Read(const RowReader& r, B_Rank& row) {
    r.Int("id", row.id);
    r.Text("n", row.n);
    r.Text("c", row.c);
}

nlohmann::ordered_json B_Rank::ToJson() const { return {{"id", id}, {"n", n}, {"c", c}}; }

const B_Rank* B_Ranks::GetByID(int32_t id) const { return Find(&B_Rank::ID, id); }

// Same keys as a rank row, but with no ToJson to keep in step.
void B_Target::Read(const RowReader& r, B_Target& row) {
    r.Int("id", row.id);
    r.Text("n", row.n);
    r.Text("c", row.c);
}
