#pragma once
// A table of rows as read from its file, in file order.
#include <utility>
#include <vector>

template <class RowType>
class B_Table {
public:
    using Row = RowType;
    B_Table() = default;
    explicit B_Table(std::vector<Row> rows) : c(std::move(rows)) {}
    const std::vector<Row>& Collections() const { return c; }

    // The first row whose `field` is `key`; none when no row has it.
    template <class Field, class Key>
    const Row* Find(Field (Row::*field)() const, const Key& key) const {
        for (const Row& row : c)
            if ((row.*field)() == key) return &row;
        return nullptr;
    }

protected:
    std::vector<Row> c;
};
