#pragma once
// The UI text table: texts by key, in the language of the data folder in use.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TableJson.h"

class B_UI {
public:
    const std::string& Name() const { return n; }     // the key, e.g. "lbl_kill"
    const std::string& Content() const { return co; } // the text; backslash-n marks a line break

    static void Read(const RowReader& r, B_UI& row) {
        r.Text("n", row.n);
        r.Text("co", row.co);
    }

private:
    std::string n, co;
};

class B_UIs {
public:
    using Row = B_UI;
    B_UIs() = default;
    explicit B_UIs(std::vector<B_UI> rows) : c(std::move(rows)) {}
    const std::vector<B_UI>& Collections() const { return c; }

    // The content of the first row with that key (exact match), line breaks applied; the key
    // itself when no row has it.
    std::string GetContentByName(std::string_view name) const;

private:
    std::vector<B_UI> c;
};

// Replaces every backslash-n pair with a line break.
std::string ApplyLineBreaks(std::string_view text);
