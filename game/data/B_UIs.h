#pragma once
// The UI text table: texts by key, in the language of the data folder in use.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/B_Table.h"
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

class B_UIs : public B_Table<B_UI> {
public:
    using B_Table::B_Table;
    // The content of the first row with that key (exact match), line breaks applied; the key
    // itself when no row has it.
    std::string GetContentByName(std::string_view name) const;
};

// Replaces every backslash-n pair with a line break.
std::string ApplyLineBreaks(std::string_view text);
