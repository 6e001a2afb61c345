/*
 * Checks the incremental contact search against a plain filter of the whole list. The search keeps
 * the matches of earlier keywords as levels, so a longer keyword filters only the previous matches
 * and a shorter one can reuse a stored level. With a delegate set, search() returns false and the
 * result arrives on the next loop turn, which advance(0s) runs; without one it is ready on return.
 * The records count how often they are asked, which makes the saved work visible.
 */
#include "iPhone/UI/Shared/HVDContacterSearch.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A record matching every keyword contained in its name; counts how often it was asked.
class Named : public HVSearchMethods {
public:
    explicit Named(std::string name) : name(std::move(name)) {}
    bool keywordHasInCapital(std::string_view keyword) const override {
        // Counted before the possible throw, so a failing record is counted as well; mutable
        // because the interface method is const.
        ++asked;
        // "boom" answers a one-letter keyword but fails from the second letter on, so a run can
        // break after its first level.
        if (name == "boom" && keyword.size() > 1) throw std::runtime_error("unreadable record");
        return name.find(keyword) != std::string::npos;
    }
    std::string name;
    mutable int asked = 0;
};

using List = HVDContacterSearch::List;

List makeList(std::initializer_list<const char*> names) {
    List list;
    for (const char* name : names) list.push_back(std::make_shared<Named>(name));
    return list;
}

std::vector<std::string> namesOf(const ContacterSearchResult& result) {
    std::vector<std::string> names;
    // The cast holds because the lists in these cases come from makeList, which creates only Named
    // records.
    for (const auto& element : result) names.push_back(static_cast<const Named&>(*element).name);
    return names;
}

// What filtering the whole list with the keyword gives.
std::vector<std::string> freshFilter(std::string_view keyword, const List& list) {
    std::vector<std::string> names;
    for (const auto& element : list) {
        const auto& named = static_cast<const Named&>(*element);
        // Reads the name directly instead of asking the record, so computing the expectation
        // neither raises the counters nor triggers the failing record.
        if (named.name.find(keyword) != std::string::npos) names.push_back(named.name);
    }
    return names;
}

// Copies the names out of each delivery, so delivered keeps the history even after the search has
// moved on.
class HVDContacterSearchTest : public test::ManualClockTest {
protected:
    HVDContacterSearchTest() {
        delegate->onContacterSearchResult = [this](const ContacterSearchResult& result) { delivered.push_back(namesOf(result)); };
        search.setDelegate(delegate);
    }

    HVDContacterSearch search;
    std::shared_ptr<HVDContacterSearchDelegate> delegate = std::make_shared<HVDContacterSearchDelegate>();
    std::vector<std::vector<std::string>> delivered;
};

TEST_F(HVDContacterSearchTest, EveryKeystrokeSequenceGivesWhatAFreshFilterOfTheWholeListGives) {
    const List people = makeList({"zhangsan", "zhaoliu", "lisi", "wangwu", "zhangwei", "liwu", "ab", "abcde", "xbcde"});
    const List others = makeList({"abx", "zzz", "abcdef", "zhb", "wx"});  // as long as `people`'s keywords
    struct Step {
        const char* keyword;
        const List* list;
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    // The sequences aim at moments when a stored level could be wrongly reused: a replaced letter
    // leaves the length equal but the prefix different, and "ab" on another list must give "abx"
    // and "abcdef" instead of "ab" and "abcde". A Chinese character takes several bytes, so one
    // keystroke lengthens the keyword by more than one.
    const std::vector<Sequence> sequences{
        {"type three letters", {{"z", &people}, {"zh", &people}, {"zha", &people}}},
        {"type three, delete one", {{"z", &people}, {"zh", &people}, {"zha", &people}, {"zh", &people}}},
        {"paste five into an empty field", {{"abcde", &people}}},
        {"replace the only letter", {{"z", &people}, {"l", &people}, {"w", &people}}},
        {"replace a middle letter", {{"zha", &people}, {"zwa", &people}, {"zhe", &people}}},
        {"swap lists of equal length", {{"ab", &people}, {"ab", &others}, {"abc", &others}, {"ab", &people}}},
        {"paste over a selection", {{"li", &people}, {"wu", &people}, {"wuz", &people}}},
        {"Chinese characters", {{"zh", &people}, {"张", &people}, {"张三", &people}}},
    };
    for (const auto& sequence : sequences) {
        // A new search for each sequence, so no level survives from the one before; the delegate
        // is shared and reports into the same list.
        HVDContacterSearch fresh;
        fresh.setDelegate(delegate);
        delivered.clear();
        for (const auto& step : sequence.steps) {
            fresh.search(step.keyword, *step.list);
            advance(0s);
            ASSERT_FALSE(delivered.empty()) << sequence.name << ": " << step.keyword;
            EXPECT_EQ(delivered.back(), freshFilter(step.keyword, *step.list)) << sequence.name << ": " << step.keyword;
            EXPECT_EQ(namesOf(fresh.resultArray()), freshFilter(step.keyword, *step.list)) << sequence.name;
        }
    }
}

TEST_F(HVDContacterSearchTest, TypingFiltersOnlyTheLastLevelAndDeletingFiltersNothing) {
    const List people = makeList({"zhangsan", "zhaoliu", "lisi", "wangwu"});
    // A running total over the whole case: each expectation below includes the questions of the
    // earlier steps.
    const auto asked = [&] {
        int total = 0;
        for (const auto& element : people) total += static_cast<const Named&>(*element).asked;
        return total;
    };
    EXPECT_FALSE(search.search("z", people)) << "deferred";
    EXPECT_TRUE(delivered.empty()) << "the delegate hears after the key event, on the next loop turn";
    advance(0s);
    // All four records are asked for "z". "zhangsan" and "zhaoliu" match, so "zh" and "zha" cost
    // two questions each: 4, 6, 8.
    EXPECT_EQ(asked(), 4);
    search.search("zh", people);
    advance(0s);
    EXPECT_EQ(asked(), 6) << "only the two matches of \"z\" were asked";
    search.search("zha", people);
    advance(0s);
    EXPECT_EQ(asked(), 8);
    EXPECT_FALSE(search.search("zh", people)) << "a shorter keyword is still deferred";
    advance(0s);
    EXPECT_EQ(asked(), 8) << "the stored level served";
    EXPECT_EQ(delivered.back(), (std::vector<std::string>{"zhangsan", "zhaoliu"}));
    EXPECT_EQ(delivered.size(), 4u);
    EXPECT_TRUE(search.search("zh", people)) << "the same keyword on the same list has nothing to wait for";
}

TEST_F(HVDContacterSearchTest, CharactersArrivingTogetherAreFilteredInOnePass) {
    const List people = makeList({"13910001", "13910002", "13820001", "zhangsan"});
    const auto asked = [&] {
        int total = 0;
        for (const auto& element : people) total += static_cast<const Named&>(*element).asked;
        return total;
    };
    // Seven characters at once, as from a paste. Only the level of the full keyword is stored,
    // with two matches.
    search.search("1391000", people);
    advance(0s);
    EXPECT_EQ(asked(), 4) << "each element asked once, not once per character";
    EXPECT_EQ(delivered.back(), (std::vector<std::string>{"13910001", "13910002"}));
    search.search("13910002", people);
    advance(0s);
    EXPECT_EQ(asked(), 6) << "a character typed after the paste filters the pasted level";
    search.search("139", people);
    advance(0s);
    // "139" is shorter than the pasted keyword and has no level of its own, so all four records
    // are asked again: 6 + 4 = 10.
    EXPECT_EQ(asked(), 10) << "no stored level below the paste: the whole list once";
    EXPECT_EQ(delivered.back(), (std::vector<std::string>{"13910001", "13910002"}));
}

TEST_F(HVDContacterSearchTest, EmptyInputLeavesTheResultAndDropsASearchStillWaiting) {
    const List people = makeList({"zhangsan", "lisi"});
    search.search("z", people);
    advance(0s);
    EXPECT_FALSE(search.search("zh", people));
    // An empty keyword returns true because nothing is left to wait for. It cancels the pending
    // "zh", while the matches of "z" remain readable.
    EXPECT_TRUE(search.search("", people)) << "cleared text";
    advance(0s);
    EXPECT_EQ(delivered.size(), 1u) << "the abandoned keyword is not reported";
    EXPECT_EQ(namesOf(search.resultArray()), (std::vector<std::string>{"zhangsan"}));
    // An empty list is treated like an empty keyword: the former result stays instead of becoming
    // empty.
    EXPECT_TRUE(search.search("li", List{}));
    EXPECT_EQ(namesOf(search.resultArray()), (std::vector<std::string>{"zhangsan"}));
}

TEST_F(HVDContacterSearchTest, WithoutDelegateTheResultIsReadyAtOnce) {
    HVDContacterSearch plain;
    const List people = makeList({"zhangsan", "lisi", "zhaoliu"});
    EXPECT_TRUE(plain.search("zh", people));
    EXPECT_EQ(namesOf(plain.resultArray()), (std::vector<std::string>{"zhangsan", "zhaoliu"}));
    EXPECT_TRUE(plain.search("l", people));
    // A keyword matches anywhere in the name, so "l" also finds "zhaoliu"; list order is kept.
    EXPECT_EQ(namesOf(plain.resultArray()), (std::vector<std::string>{"lisi", "zhaoliu"}));
}

// A result names its matches by position; a kept one must go on reading the list it was made from,
// which the search has dropped for a new list by then.
TEST_F(HVDContacterSearchTest, AKeptResultReadsTheListItWasMadeFromAfterTheSearchMovesToAnother) {
    const List people = makeList({"zhangsan", "lisi", "zhaoliu"});
    search.search("zh", people);
    advance(0s);
    const ContacterSearchResult kept = search.resultArray();
    // This list is a temporary, gone before the deferred run starts, so the search has to hold the
    // elements itself.
    search.search("l", makeList({"lu", "wang", "li"}));
    advance(0s);
    EXPECT_EQ(namesOf(kept), (std::vector<std::string>{"zhangsan", "zhaoliu"}));
    EXPECT_EQ(namesOf(search.resultArray()), (std::vector<std::string>{"lu", "li"}));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], people[2]) << "the very element, not a copy";
}

TEST_F(HVDContacterSearchTest, ARecordThatFailsWhileAnsweringEndsTheRunWithTheLastCompleteLevel) {
    const List people = makeList({"boom", "bob", "lisi"});
    // "b" matches "boom" and "bob", but "boom" throws on "bo". The exception must not escape
    // through advance(), and the delegate still gets a result.
    search.search("bo", people);
    advance(0s);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered.back(), (std::vector<std::string>{"boom", "bob"})) << "level 1, \"b\"";
    search.search("l", people);
    advance(0s);
    EXPECT_EQ(delivered.back(), (std::vector<std::string>{"lisi"})) << "the search still works";
}

}  // namespace
}  // namespace quenta
