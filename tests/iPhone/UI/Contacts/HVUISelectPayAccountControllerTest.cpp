/*
 * Checks the pay account chooser together with the account list behind it: how the list is
 * archived and read back, which account counts as chosen, and what confirming or going back does.
 * A tap on a row moves the checkmark and nothing else. popBack is the confirm step, which writes
 * the marks into the accounts, stores the list and tells the delegate. The cases share the account
 * objects with the chooser, so they can compare the marks before and after it.
 */
#include "iPhone/UI/Contacts/HVUISelectPayAccountController.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Utils/HVSettings.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Account = HVUISelectableAccount;

// Counts the calls, so a case can tell one refresh from none or from several.
class RecordingPayAccountOwner : public HVSelectPayAccountDelegate {
public:
    void refreshPayAccount() override { ++refreshed; }
    int refreshed = 0;
};

// Reduces a list to its marks in order, so one comparison shows both which account is the default
// and that no other one is.
std::vector<bool> marks(const Account::List& accounts) {
    std::vector<bool> marked;
    for (const auto& account : accounts) marked.push_back(account->isDefault);
    return marked;
}

class HVUISelectPayAccountControllerTest : public test::ContactsScreenFixture {
protected:
    // List and delegate are set before the push, so they are in place when the screen appears.
    // accounts keeps the list for the case to inspect after the chooser has changed it.
    void open(Account::List list) {
        accounts = std::make_shared<Account::List>(std::move(list));
        chooser->setPayAccountArray(accounts);
        chooser->setDelegate(owner);
        push(chooser);
        chooser->tableView()->layoutIfNeeded();
    }
    bool checked(int row) const {
        // A row without a cell counts as unchecked, so the answer means something only once the
        // table is laid out, which open() sees to.
        const auto cell = chooser->tableView()->cellForRowAtIndexPath({0, row});
        return cell && cell->accessoryType() == UITableViewCell::AccessoryType::checkmark;
    }

    std::shared_ptr<HVUISelectPayAccountController> chooser = std::make_shared<HVUISelectPayAccountController>();
    // The same owner serves every chooser that a case opens, so its count adds up across them.
    std::shared_ptr<RecordingPayAccountOwner> owner = std::make_shared<RecordingPayAccountOwner>();
    HVUISelectPayAccountController::Accounts accounts;
};

TEST_F(HVUISelectPayAccountControllerTest, ArchiveKeepsEveryFieldAndAnythingUnreadableIsAnEmptyList) {
    const Account::List list{std::make_shared<Account>("张三", kMobile, false), std::make_shared<Account>("某公司", "Org-7", true)};
    Account::store(list, {});
    const auto back = Account::load();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->name, "张三");
    EXPECT_EQ(back[0]->account, kMobile);
    EXPECT_FALSE(back[0]->isDefault);
    EXPECT_EQ(back[1]->account, "Org-7");
    EXPECT_TRUE(back[1]->isDefault);

    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    // The texts cover input that is no JSON, an object in place of a list, and a list whose
    // entries are no objects or carry a number as account.
    for (const char* stored : {"", "not json", "{\"name\":\"x\"}", "[1, \"a\", {\"account\": 5}]"})
        EXPECT_TRUE(Account::unarchive(bytes(stored)).empty()) << stored;
    // account is the one field an entry needs. The first entry comes back with an empty name and
    // no mark; the second is dropped without costing its neighbour.
    const auto partial = Account::unarchive(bytes(R"([{"account":"13900000002"},{"name":"x"}])"));
    ASSERT_EQ(partial.size(), 1u) << "an entry without account is skipped";
    EXPECT_EQ(partial[0]->name, "");
    EXPECT_FALSE(partial[0]->isDefault);
}

TEST_F(HVUISelectPayAccountControllerTest, ChosenAccountIsTheMarkedOneElseTheLastOwnElseNone) {
    // An account is the user's own when it equals the mobile number handed to
    // getSelectedPayAccount; the others stand for organisations.
    const auto own = [](bool marked = false) { return std::make_shared<Account>("我", kMobile, marked); };
    const auto org = [](const char* id, bool marked = false) { return std::make_shared<Account>("公司", id, marked); };
    const auto ownLast = own();
    const auto orgMarked = org("Org-2", true);
    struct Case {
        const char* name;
        Account::List accounts;
        std::shared_ptr<Account> chosen;
    };
    // The results are compared as pointers, so ownLast is told apart from the own account before
    // it, although their fields are equal. With Org-2 and Org-3 both marked, the first mark wins.
    const Case cases[]{
        {"marked wins", {own(), org("Org-1"), orgMarked, org("Org-3", true)}, orgMarked},
        {"last own when none marked", {own(), org("Org-1"), ownLast}, ownLast},
        {"organisations only, none marked", {org("Org-1"), org("Org-2")}, nullptr},
        {"empty", {}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Account::getSelectedPayAccount(c.accounts, kMobile), c.chosen) << c.name;
}

TEST_F(HVUISelectPayAccountControllerTest, ConfirmStoresTheCheckedAccountAsTheOnlyDefault) {
    open({std::make_shared<Account>("我", kMobile), std::make_shared<Account>("公司", "Org-7")});
    EXPECT_EQ(chooser->navigationItem().title(), "选择账户");
    EXPECT_FALSE(chooser->lastIndexPath()) << "nothing marked: no checkmark";
    EXPECT_FALSE(checked(0));
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 1}));
    EXPECT_TRUE(checked(1));
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    EXPECT_TRUE(checked(0));
    EXPECT_FALSE(checked(1));
    // The taps go to rows 1, 0 and 1, so the marks {false, true} after confirming show that the
    // last tap counts.
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 1}));
    EXPECT_EQ(marks(*accounts), (std::vector<bool>{false, false})) << "nothing changes before confirm";

    chooser->popBack();
    advance(1s);
    EXPECT_EQ(marks(*accounts), (std::vector<bool>{false, true}));
    EXPECT_EQ(marks(Account::load()), (std::vector<bool>{false, true}));
    EXPECT_EQ(owner->refreshed, 1);
    EXPECT_EQ(top(), root);

    // A new controller gets the list as read from the settings, so its checkmark can come from
    // nothing but the stored mark.
    auto again = std::make_shared<HVUISelectPayAccountController>();
    again->setPayAccountArray(std::make_shared<Account::List>(Account::load()));
    push(again);
    EXPECT_EQ(again->lastIndexPath(), 1) << "reopened on the stored choice";
}

TEST_F(HVUISelectPayAccountControllerTest, BackStoresNothingAndConfirmWithoutChoiceMarksTheFirst) {
    open({std::make_shared<Account>("我", kMobile)});
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    // Leaves with a row checked but without popBack, so neither the settings nor the marks may
    // change.
    navigation->popViewControllerAnimated(false);
    advance(1s);
    EXPECT_FALSE(HVSettings::getInstance()->getEncodeObjectInPrivateSettings(Account::kSettingKey));
    EXPECT_EQ(marks(*accounts), (std::vector<bool>{false}));
    EXPECT_EQ(owner->refreshed, 0);

    chooser = std::make_shared<HVUISelectPayAccountController>();
    open({std::make_shared<Account>("我", kMobile)});
    // No row was tapped, so confirming falls back to row 0 and refreshed becomes 1. The empty list
    // further down has no row to mark but still counts as confirmed, which makes it 2.
    chooser->popBack();
    EXPECT_EQ(marks(Account::load()), (std::vector<bool>{true}));

    chooser = std::make_shared<HVUISelectPayAccountController>();
    open({});
    chooser->popBack();
    EXPECT_EQ(owner->refreshed, 2) << "an empty list is stored and the owner told";
    EXPECT_TRUE(Account::load().empty());
}

}  // namespace
}  // namespace quenta
