/*
 * Checks how the list's rows are rebuilt from the records read from the caches. A rebuild sorts
 * the personal conversations and groups newest first, adds the system entry, and reuses the row
 * object of each record that is still the same object. The cases therefore compare addresses:
 * those of the records to see what is shown, and those of the row objects to see what was kept.
 * The rows are filled directly, without the caches or the list screen.
 */
#include <gtest/gtest.h>

#include <map>

#include "iPhone/UI/Chat/HVMessageListRows.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

namespace quenta {
namespace {

using Personal = std::shared_ptr<HVModelPersonalMsgGroup>;
using Group = std::shared_ptr<HVModelMessageGroup>;

// The date goes into the last message, from which the row takes its place. Each call makes a new
// record, so two calls with one mobile stand for a record and its replacement.
Personal conversation(const std::string& mobile, int64_t date) {
    auto made = std::make_shared<HVModelPersonalMsgGroup>();
    made->currMobile = mobile;
    made->lastMessage = std::make_shared<HVModelMessage>();
    made->lastMessage->date = date;
    return made;
}

// Without a message the creation time decides the place. The id is 1 in each, so a second call
// with the same name stands for the same group read anew.
Group groupCreatedAt(const std::string& name, int64_t date) {
    auto made = std::make_shared<HVModelMessageGroup>();
    made->msgGroupID = 1;
    made->setConverGroupName(name);
    made->converGroupCreateTime = date;
    return made;
}

// The caches replace a changed record; the list is rebuilt from what they hand out after each
// change.
class HVMessageListRowsTest : public test::ConversationsFixture {
protected:
    // The shown record of each row, newest first (the system entry, without a stored message, shows
    // none).
    std::vector<const void*> shown() const {
        // A row of the system entry has neither a personal record nor a group, so it falls to the
        // second branch and gives null.
        std::vector<const void*> records;
        for (const auto& row : rows.rows()) {
            records.push_back(row->personal() ? static_cast<const void*>(row->personal().get())
                                              : static_cast<const void*>(row->group().get()));
        }
        return records;
    }
    // The names must be unique within a case, since a later row of the same name would overwrite
    // the earlier one.
    std::map<std::string, const HVMessageListAdapter*> rowsByName() const {
        std::map<std::string, const HVMessageListAdapter*> byName;
        for (const auto& row : rows.rows()) byName[row->getName()] = row.get();
        return byName;
    }

    HVMessageListRows rows;
};

TEST_F(HVMessageListRowsTest, ARebuildShowsTheRecordsReadAndKeepsTheRowsOfTheUntouchedOnes) {
    // answered is a new record for the same peer as b with a later date, as if a message had come
    // in: its row must show the new record and move up from 2000 to 5000.
    const auto a = conversation("a", 1000), b = conversation("b", 2000), c = conversation("c", 3000),
               d = conversation("d", 4000), answered = conversation("b", 5000);
    // moved replaces g in the same way and goes from 2500 to 6000, to the front.
    const auto g = groupCreatedAt("g", 2500), moved = groupCreatedAt("g", 6000);
    struct Step {
        const char* what;
        std::vector<Personal> personals;
        std::vector<Group> groups;
        std::vector<const void*> shown;  // newest first; the system entry last
        std::vector<std::string> kept;   // rows that must be the ones of the step before
    };
    // The steps run one after another on the same rows, so each depends on the one before. A
    // replaced record is left out of the kept names, as its row object may be new. Without any
    // records the system entry alone remains.
    const Step steps[] = {
        {"first", {a, b, c}, {g}, {c.get(), g.get(), b.get(), a.get(), nullptr}, {}},
        {"unchanged", {a, b, c}, {g}, {c.get(), g.get(), b.get(), a.get(), nullptr}, {"a", "b", "c", "g", "Quenta使"}},
        {"one replaced", {a, answered, c}, {g}, {answered.get(), c.get(), g.get(), a.get(), nullptr},
         {"a", "c", "g", "Quenta使"}},
        {"one new in front", {d, a, answered, c}, {g}, {answered.get(), d.get(), c.get(), g.get(), a.get(), nullptr},
         {"a", "b", "c", "g", "Quenta使"}},
        {"one gone", {d, a, c}, {g}, {d.get(), c.get(), g.get(), a.get(), nullptr}, {"a", "c", "d", "g", "Quenta使"}},
        {"a group replaced and moved", {d, a, c}, {moved}, {moved.get(), d.get(), c.get(), a.get(), nullptr},
         {"a", "c", "d", "Quenta使"}},
        {"read in another order", {c, a, d}, {moved}, {moved.get(), d.get(), c.get(), a.get(), nullptr}, {}},
        {"none", {}, {}, {nullptr}, {}},
    };
    for (const auto& step : steps) {
        // The row addresses must be taken before the rebuild, as it replaces the rows.
        const auto before = rowsByName();
        rows.rebuild(step.personals, step.groups);
        EXPECT_EQ(shown(), step.shown) << step.what;
        const auto after = rowsByName();
        for (const auto& name : step.kept) EXPECT_EQ(after.at(name), before.at(name)) << step.what << ": " << name;
    }
}

// Deleting a row leaves the rest found at their places: the next rebuild keeps them and shows the
// records read, the deleted one back when it is read again.
TEST_F(HVMessageListRowsTest, ARebuildAfterARowWasDeletedKeepsTheOthers) {
    const auto a = conversation("a", 1000), b = conversation("b", 2000), c = conversation("c", 3000);
    // Sorted newest first the rows are c, b, a, so the three positions delete the first, the
    // middle and the last conversation. Position 3, the system entry, is not deleted.
    for (const size_t deleted : {0u, 1u, 2u}) {
        // Each round starts from empty rows, so that nothing from the last deletion carries over.
        rows = HVMessageListRows();
        rows.rebuild({a, b, c}, {});
        const auto before = rowsByName();
        const std::string name = rows.rows()[deleted]->getName();
        rows.erase(deleted);
        // Three conversations and the system entry make four rows, less the one deleted.
        EXPECT_EQ(rows.rows().size(), 3u) << name;
        EXPECT_FALSE(rowsByName().contains(name));

        // The same records are read again, so the deleted one returns to its place by date.
        rows.rebuild({a, b, c}, {});
        EXPECT_EQ(shown(), (std::vector<const void*>{c.get(), b.get(), a.get(), nullptr})) << name;
        for (const auto& [kept, row] : rowsByName()) {
            // The row that came back may be a new object; the others have to be the ones from
            // before the deletion.
            if (kept != name) {
                EXPECT_EQ(row, before.at(kept)) << "deleted " << name << ", kept " << kept;
            }
        }
    }
}

}  // namespace
}  // namespace quenta
