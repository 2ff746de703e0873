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

protected:
    std::vector<Row> c;
};
