#pragma once

#include <span>
#include <vector>

namespace quenta {

// The tops of a table section's rows and, one past the last row, the top of its footer. Rows that
// all have the table's one row height are kept as the first top, the count and that height, so that
// measuring thousands of them writes nothing per row; rows of their own heights are kept one by one.
// A change that brings a row of another height keeps the section one by one from then on.
class TableRowTops {
public:
    // `rows` rows of `height` from `top` on.
    void setUniform(double top, int rows, double height);
    // No rows yet, from `top` on; addRow adds rows of their own heights. The storage of the rows
    // kept before is reused.
    void startVaried(double top, int expectedRows);
    void addRow(double height);

    int rows() const { return uniform_ ? count_ : static_cast<int>(tops_.size()) - 1; }
    // The top of a row (0 to rows()); at rows(), the bottom of the last row.
    double operator[](int row) const { return uniform_ ? top_ + row * height_ : tops_[static_cast<size_t>(row)]; }
    double end() const { return (*this)[rows()]; }
    // The first row whose bottom lies below y; rows() when none does.
    int firstRowEndingBelow(double y) const;

    // Replaces `removed` rows from `first` on with rows of the given heights; the rows after them
    // move by the difference in height, which is answered.
    double splice(int first, int removed, std::span<const double> heights);
    void shift(double delta);

private:
    void keepOneByOne();

    bool uniform_ = true;
    double top_ = 0;
    int count_ = 0;
    double height_ = 0;
    std::vector<double> tops_;  // one by one: every row's top and the end
};

}  // namespace quenta
