#pragma once
// The loaded tables checked once at start, before anything plays: every problem that would only
// show much later (a match that never ends, a stage without a row, an arena that is not there)
// comes out at once, naming the file, the row and the key.
#include <string>
#include <vector>

class DatabaseManager;
namespace eng {
class Resources;
}

class TableCheck {
public:
    // Rival counts beyond this are a data fault, not a big match.
    static constexpr int kAbsurdRivals = 100;

    // Problems of the loaded tables, one line each ("stages.json row 3 (s 3): "e" is 0, ...").
    // `templates`, when given, must hold the arena and obstacle templates the stages name.
    static std::vector<std::string> Problems(const DatabaseManager& db, const eng::Resources* templates);
};
