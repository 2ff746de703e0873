#pragma once
// Switches the language while the game runs: stores the choice with the other settings (it wins
// over the device language at the next start), reads the new language's tables, points the
// fonts at it and relabels every text already on a screen. Screens that compose texts (counts,
// names) compose them anew the next time they are shown.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Sequence.h"

class DatabaseManager;

class LanguageSwitch {
public:
    // A timed sequence; run it on GameManager so it ends even when the caller's screen closes.
    static eng::Sequence Run(std::string code);

    // Every translated text of the tables, by key or row id, as labels show it.
    using Texts = std::vector<std::pair<std::string, std::string>>;
    static Texts Snapshot(const DatabaseManager& db);
    // Relabels every text label of the scene, shown or not, whose text is one of `before` (or a
    // "lbl_" caption of it followed by a number or a name) with the same key's text of `after`.
    // Returns how many labels changed.
    static int Relabel(const Texts& before, const Texts& after);
};
