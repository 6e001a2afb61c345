#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "Core/Model/HVSearchMethods.h"

namespace quenta {

// The matches of a search: their positions in the list searched, in list order, read through that
// list. The list and the positions are shared, so keeping or copying a result touches no element.
class ContacterSearchResult {
public:
    using Element = std::shared_ptr<HVSearchMethods>;
    using List = std::vector<Element>;
    using Positions = std::vector<size_t>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = const Element*;
        using reference = const Element&;

        Iterator() = default;
        Iterator(const List* list, Positions::const_iterator position) : list_(list), position_(position) {}
        reference operator*() const { return (*list_)[*position_]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++position_;
            return before;
        }
        bool operator==(const Iterator& other) const { return position_ == other.position_; }

    private:
        const List* list_ = nullptr;
        Positions::const_iterator position_;
    };

    ContacterSearchResult() = default;
    ContacterSearchResult(std::shared_ptr<const List> list, std::shared_ptr<const Positions> positions)
        : list_(std::move(list)), positions_(std::move(positions)) {}

    size_t size() const { return positions_ ? positions_->size() : 0; }
    bool empty() const { return size() == 0; }
    // The match at a place of the result (below size()).
    const Element& operator[](size_t place) const { return (*list_)[(*positions_)[place]]; }
    // The match a row of the result table shows, as a `Record`; none past the ends.
    template <class Record>
    std::shared_ptr<Record> recordAt(int row) const {
        if (row < 0 || static_cast<size_t>(row) >= size()) return nullptr;
        return std::dynamic_pointer_cast<Record>((*this)[static_cast<size_t>(row)]);
    }
    Iterator begin() const { return positions_ ? Iterator(list_.get(), positions_->begin()) : Iterator(); }
    Iterator end() const { return positions_ ? Iterator(list_.get(), positions_->end()) : Iterator(); }

private:
    std::shared_ptr<const List> list_;
    std::shared_ptr<const Positions> positions_;
};

}  // namespace quenta
