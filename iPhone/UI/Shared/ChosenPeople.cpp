/*
 * Keeps the people in a vector, for their order, and their numbers in a set, for spotting
 * duplicates; adding and removing must change both together.
 */
#include "iPhone/UI/Shared/ChosenPeople.h"

namespace quenta {

std::string ChosenPeople::numberOf(const Person& person) { return person ? person->value().value_or("") : std::string(); }

void ChosenPeople::add(const Person& person) {
    const std::string number = numberOf(person);
    if (number.empty() || !numbers_.insert(number).second) return;
    people_.push_back(person);
}

void ChosenPeople::removeAt(size_t index) {
    if (index >= people_.size()) return;
    // Frees the number, so the same person can be added again later.
    numbers_.erase(numberOf(people_[index]));
    people_.erase(people_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace quenta
