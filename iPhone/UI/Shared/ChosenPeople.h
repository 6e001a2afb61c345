#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

// The people chosen for a group or a conference being made: one per phone number, the first comer
// kept, in the order they came; a person without a number is not taken.
class ChosenPeople {
public:
    using Person = std::shared_ptr<HVModelUniversalContacter>;

    // The number a person is listed by; empty for none.
    static std::string numberOf(const Person& person);

    void add(const Person& person);
    // Nothing past the end.
    void removeAt(size_t index);
    const std::vector<Person>& people() const { return people_; }

private:
    std::vector<Person> people_;
    std::set<std::string> numbers_;
};

}  // namespace quenta
