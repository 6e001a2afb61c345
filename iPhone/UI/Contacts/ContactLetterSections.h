#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "Core/Utils/HalvoCompare.h"
#include "Core/Utils/Utils.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableViewIndex.h"

namespace quenta {

// One lettered section of a personal contact list: its letter ("A" to "Z" or "#") and its records
// in the order they were added.
template <class Record>
struct LetterSection {
    std::string SectionName;
    std::vector<Record> InSectionValues;

    void addObject(Record record) { InSectionValues.push_back(std::move(record)); }
    size_t count() const { return InSectionValues.size(); }
    const Record& objectAtIndex(size_t index) const { return InSectionValues.at(index); }
    // Orders the records by the key their `keyOf` gives, in the locale's standard order.
    template <class KeyOf>
    void sortByKey(KeyOf keyOf) {
        std::vector<std::pair<std::string, Record>> keyed;
        keyed.reserve(InSectionValues.size());
        for (auto& record : InSectionValues) keyed.emplace_back(HalvoCompare::standardSortKey(keyOf(record)), std::move(record));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) InSectionValues[i] = std::move(keyed[i].second);
    }
};

// Groups the records of a personal list by the letter of their names: "A" to "Z" by the first
// letter or the pinyin initial of the first character (with the surname readings of
// Utils::sequeueOfFirstLetter), "#" for everything else, in that order; letters without records
// get no section. Records keep their order within a section.
namespace ContactLetterSections {

inline constexpr size_t kSectionCount = 27;

inline std::string titleOf(size_t index) { return index < 26 ? std::string(1, static_cast<char>('A' + index)) : "#"; }

// The 27 empty sections "A" to "Z" and "#".
template <class Record>
std::vector<LetterSection<Record>> newSections() {
    std::vector<LetterSection<Record>> sections(kSectionCount);
    for (size_t i = 0; i < kSectionCount; ++i) sections[i].SectionName = titleOf(i);
    return sections;
}

// The section a name belongs to, by its index in newSections().
inline size_t sectionIndexOf(std::string_view name) { return static_cast<size_t>(Utils::sequeueOfFirstLetter(name)); }

// The sections of newSections() that hold records.
template <class Record>
std::vector<LetterSection<Record>> nonEmpty(std::vector<LetterSection<Record>> sections) {
    std::vector<LetterSection<Record>> kept;
    for (auto& section : sections) {
        if (section.count() > 0) kept.push_back(std::move(section));
    }
    return kept;
}

// The non-empty sections of the records, each placed by the name `nameOf` gives it.
template <class Record, class NameOf>
std::vector<LetterSection<Record>> group(const std::vector<Record>& records, NameOf nameOf) {
    auto sections = newSections<Record>();
    for (const auto& record : records) sections[sectionIndexOf(nameOf(record))].addObject(record);
    return nonEmpty(std::move(sections));
}

// The record a row of the sections' table shows; none past their ends.
template <class Record>
Record recordAt(const std::vector<LetterSection<Record>>& sections, NSIndexPath path) {
    if (path.section < 0 || static_cast<size_t>(path.section) >= sections.size()) return Record{};
    const auto& section = sections[static_cast<size_t>(path.section)];
    if (path.row < 0 || static_cast<size_t>(path.row) >= section.count()) return Record{};
    return section.objectAtIndex(static_cast<size_t>(path.row));
}

// The index of a list: the search symbol, then the letters of the sections; nothing for a list
// without sections.
template <class Record>
std::vector<std::string> indexTitles(const std::vector<LetterSection<Record>>& sections) {
    if (sections.empty()) return {};
    std::vector<std::string> titles{UITableViewIndex::kSearch};
    for (const auto& section : sections) titles.push_back(section.SectionName);
    return titles;
}

// The section an index title selects: none (-1) for the search symbol, else its place after it.
inline int sectionForIndex(int index) { return index - 1; }

}  // namespace ContactLetterSections

}  // namespace quenta
