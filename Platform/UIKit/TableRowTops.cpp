/*
 * Keeps the vertical positions of a section's rows either as a formula for equal heights or as a
 * vector with one entry more than there are rows. startVaried must come before addRow, which
 * builds on the last entry. splice changes to the vector when a new height requires it, and
 * setUniform returns to the formula.
 */
#include "Platform/UIKit/TableRowTops.h"

#include <algorithm>
#include <cstddef>

namespace quenta {

void TableRowTops::setUniform(double top, int rows, double height) {
    uniform_ = true;
    top_ = top;
    count_ = rows;
    height_ = height;
    tops_.clear();
}

void TableRowTops::startVaried(double top, int expectedRows) {
    uniform_ = false;
    tops_.clear();
    tops_.reserve(static_cast<size_t>(expectedRows) + 1);
    tops_.push_back(top);
}

void TableRowTops::addRow(double height) { tops_.push_back(tops_.back() + height); }

int TableRowTops::firstRowEndingBelow(double y) const {
    int low = 0, high = rows();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // The search relies on tops that do not decrease. A row ending exactly at y is passed
        // over: with tops 0, 10, 20 and y = 10 the answer is row 1.
        if ((*this)[middle + 1] <= y) low = middle + 1;
        else high = middle;
    }
    return low;
}

double TableRowTops::splice(int first, int removed, std::span<const double> heights) {
    const auto inserted = static_cast<std::ptrdiff_t>(heights.size());
    // No heights at all also pass this test, so a plain removal keeps the formula.
    if (uniform_ && std::all_of(heights.begin(), heights.end(), [this](double height) { return height == height_; })) {
        count_ += static_cast<int>(inserted) - removed;
        return static_cast<double>(inserted - removed) * height_;
    }
    keepOneByOne();
    // Both values are read before the vector changes. Replacing row 1 of tops 0, 10, 20, 30 with a
    // height of 15 starts at 10 and ends at 25 instead of 20, so the later tops move by 5: 0, 10,
    // 25, 35.
    const double oldEnd = tops_[first + removed];
    double y = tops_[first];
    // Only the difference in count is erased or inserted, which leaves the old end entry just
    // after the new rows, ready to be moved by delta.
    if (inserted < removed) tops_.erase(tops_.begin() + first + inserted, tops_.begin() + first + removed);
    else if (inserted == removed + 1) tops_.insert(tops_.begin() + first + removed, 0.0);  // the common single row
    else tops_.insert(tops_.begin() + first + removed, inserted - removed, 0.0);
    for (std::ptrdiff_t i = 0; i < inserted; ++i) {
        tops_[first + i] = y;
        y += heights[i];
    }
    const double delta = y - oldEnd;
    if (delta != 0) {
        for (auto top = tops_.begin() + first + inserted; top != tops_.end(); ++top) *top += delta;
    }
    return delta;
}

void TableRowTops::shift(double delta) {
    if (uniform_) {
        top_ += delta;
        return;
    }
    for (double& top : tops_) top += delta;
}

void TableRowTops::keepOneByOne() {
    if (!uniform_) return;
    tops_.resize(static_cast<size_t>(count_) + 1);
    for (int row = 0; row <= count_; ++row) tops_[static_cast<size_t>(row)] = top_ + row * height_;
    uniform_ = false;
}

}  // namespace quenta
