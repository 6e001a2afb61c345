/*
 * Hosts the group member table in a small screen and gives the cases helpers to open it, read its
 * rows, search and choose. The host owns the table and is also its delegate, so calls run both
 * ways: the table turns to the host, and the host passes a button's choice back to the table.
 * Member notifications reach the table through an observer that the host registers when its view
 * loads and removes when it is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

// The fixture of the GroupMemberTable cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Groups that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using Table = HVUIGroupMemberListTableView;

// The screen that embeds the table, as the group conversation and the member management screen do.
class MemberTableOwner : public UIViewController, public HVUIGroupMemberListDelegate {
public:
    std::shared_ptr<HVModelMessageGroup> msgGroup() const override { return group; }
    // Counts the waits begun. stopWaiting does not lower it, so it cannot tell whether a wait is
    // still running.
    void startWaiting() override { ++waits; }
    void stopWaiting() override {}
    bool isMultipleSelectMode() const override { return choosing; }
    void selectGroupMember(UIButton& button) override { table->toggleChoice(button); }
    void enterSearchMode() override { searching = true; }
    void exitSearchMode() override { searching = false; }
    void viewDidLoad() override {
        // The host holds the table, so the table gets its delegate weakly; a strong pointer back
        // would keep both alive.
        std::weak_ptr<MemberTableOwner> weak = std::static_pointer_cast<MemberTableOwner>(shared_from_this());
        table = std::make_shared<Table>(view()->bounds(), weak);
        table->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
        view()->addSubview(table);
        std::weak_ptr<Table> list = table;
        HVNotificationCenter::addObserver(
            table.get(),
            [list](const Notification& notification) {
                if (const auto members = list.lock()) members->refreshMember(notification);
            },
            HVMessageGroupBuzManager::kMsgGroupMember);
    }
    ~MemberTableOwner() override {
        // The table is null if the view never loaded. Otherwise its address is the key used at
        // registration, still valid here because members are released after this body.
        if (table) HVNotificationCenter::removeObserver(table.get());
    }

    std::shared_ptr<HVModelMessageGroup> group;
    std::shared_ptr<Table> table;
    bool choosing = false;
    bool searching = false;
    int waits = 0;
};

class GroupMemberTableTest : public GroupScreenFixture {
protected:
    std::shared_ptr<MemberTableOwner> open(int64_t id, const std::function<void(HVModelMessageGroup&)>& adjust = {}) {
        auto owner = std::make_shared<MemberTableOwner>();
        // The screen gets a copy, so adjust leaves the stored record alone. The lookup is
        // dereferenced unchecked, so the id must belong to a stored group.
        owner->group = std::make_shared<HVModelMessageGroup>(*HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id));
        if (adjust) adjust(*owner->group);
        push(owner);
        return owner;
    }
    // Every text the row shows.
    std::vector<std::string> rowTexts(UITableView& table, int row) {
        return labelTexts(table.dataSource()->cellForRowAtIndexPath(table, {0, row}));
    }
    std::vector<std::string> search(Table& table, const std::string& text) {
        table.searchMode();
        // Emptied first, so that a repeated search does not add to the earlier text.
        table.searchBar()->setText("");
        driver().typeText(*table.searchBar()->searchField(), text);
        advance(1s);
        return loginNames(table.searchResults());
    }
    static void select(UITableView& table, int row) { table.tableDelegate()->didSelectRowAtIndexPath(table, {0, row}); }
    size_t removals() const { return framesOf(9104); }
};

}  // namespace quenta::test
