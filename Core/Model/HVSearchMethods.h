#pragma once

#include <string_view>

namespace quenta {

// The search test of records that a list of people can be filtered by.
class HVSearchMethods {
public:
    virtual ~HVSearchMethods() = default;
    // Whether the record matches the search keyword (by number, name or pinyin).
    virtual bool keywordHasInCapital(std::string_view keyword) const = 0;

protected:
    HVSearchMethods() = default;
    HVSearchMethods(const HVSearchMethods&) = default;
    HVSearchMethods& operator=(const HVSearchMethods&) = default;
};

}  // namespace quenta
