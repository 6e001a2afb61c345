/*
 * Refills the lists of several screens and checks that they keep their cells and that each row
 * still shows its own data. Every opener stores what its list needs, pushes a screen and returns
 * the table with that screen's own way of refreshing it. The single test turns the visible cells
 * into strings with shown, refreshes three times and compares, while a set of cells counts how
 * many were ever made. The openers run one after another on the same stack and stores, so what an
 * earlier one stored is still there for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Contacts/HVModelGroupSelect.h"
#include "iPhone/UI/Contacts/HVUIGroupChooseView.h"
#include "iPhone/UI/Contacts/HVUIGroupMemberChooseController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceRecordViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "iPhone/UI/Groups/HVUIWelcomeMessageTableView.h"
#include "tests/support/SignedInScreenFixture.h"

namespace quenta::test {
namespace {

// The second stored group takes the next number, 7302, and both dialog ids are built from these
// numbers.
constexpr int64_t kGroupId = 7301;

// What a row shows: each label's text and frame, each picture and each check button in view,
// depth first.
std::vector<std::string> shown(const std::shared_ptr<UIView>& view) {
    // A hidden view gives nothing, and neither does anything below it. Positions are relative to
    // the superview, and the width is not part of the string, so a change of width alone goes
    // unnoticed.
    std::vector<std::string> parts;
    if (!view || view->isHidden()) return parts;
    const Rect frame = view->frame();
    const std::string at = "@" + std::to_string(frame.origin.x) + "," + std::to_string(frame.origin.y) + "," +
                           std::to_string(frame.size.height);
    if (const auto label = std::dynamic_pointer_cast<UILabel>(view); label && !label->text().empty())
        parts.push_back(label->text() + at);
    // The image's address stands for the picture. Two equal pictures held as separate objects
    // therefore count as different.
    if (const auto picture = std::dynamic_pointer_cast<UIImageView>(view); picture && picture->image())
        parts.push_back("picture " + std::to_string(reinterpret_cast<uintptr_t>(picture->image().get())) + at);
    if (const auto button = std::dynamic_pointer_cast<UIButton>(view))
        parts.push_back(std::string(button->isSelected() ? "checked" : "unchecked") + at);
    // Subviews follow their parent in order, so a label inside a button comes after the button's
    // own check state.
    for (const auto& subview : view->subviews()) {
        const auto below = shown(subview);
        parts.insert(parts.end(), below.begin(), below.end());
    }
    return parts;
}

// Holds one opener per list. Each gives its rows contrasting data, because a leftover from another
// row can only be seen where the rows differ.
class RowReuseTest : public SignedInScreenFixture {
protected:
    // A table of a screen under test and the screen's own way of filling it again.
    struct Opened {
        std::shared_ptr<UITableView> table;
        // Holds the screen or list by shared pointer, so it can still be refreshed after the
        // opener has returned.
        std::function<void()> refresh;
    };

    static std::shared_ptr<HVModelUniversalContacter> registeredMember(const char* name, const char* mobile) {
        auto member = std::make_shared<HVModelMessageGroupMember>();
        member->setName(name);
        member->setLoginName(mobile);
        member->setGroupID(kGroupId);
        member->setStatus(0);
        member->setRegType(1);
        return HVModelUniversalContacter::initWithGroupMember(member);
    }
    // A group of the user with a registered member and one stored without a name.
    static void storeGroup() {
        HVMessageGroupBuzManager manager;
        // Several openers call this in one test. Once the first group is found nothing is stored
        // again, so the lists do not grow from one screen to the next.
        if (manager.findMsgGroupWithMsgGroupID(Number(kGroupId))) return;
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kGroupId;
        group->mode = 3;
        group->converDialogID = "Qun-" + std::to_string(kGroupId);
        group->setConverGroupName("产品组");
        ASSERT_TRUE(manager.addMessageGroupWithGroup(group));
        // The copy needs its own id, dialog id and name before it is stored; everything else is
        // shared with the first group. It gives the group lists a second row.
        auto second = std::make_shared<HVModelMessageGroup>(*group);
        second->msgGroupID = kGroupId + 1;
        second->converDialogID = "Qun-" + std::to_string(kGroupId + 1);
        second->setConverGroupName("市场部");
        ASSERT_TRUE(manager.addMessageGroupWithGroup(second));
        HVMessageGroupBuzManager::Members members;
        // The second member has neither a name nor the registered flag, so a cell that last showed
        // "张伟" would betray a name or mark it had kept.
        for (const auto& [name, mobile, registered] : {std::tuple{"张伟", "13700000001", 1}, std::tuple{"", "13700000002", 0}}) {
            auto member = std::make_shared<HVModelMessageGroupMember>();
            member->setName(name);
            member->setLoginName(mobile);
            member->setGroupID(kGroupId);
            member->setStatus(0);
            member->setRegType(registered);
            members.push_back(member);
        }
        manager.addMembers(members, kGroupId);
    }

    // Serves two entries of the list of screens: the flag chooses which of the screen's two tables
    // is examined, and both are filled again by the same refreshData.
    Opened conferenceCreation(bool settings) {
        auto screen = std::make_shared<HVUICreateAudioConferenceViewController>();
        screen->setArrDefault({registeredMember("王小明", "13800000001"), HVModelUniversalContacter::initWithName("", "13800000002")});
        push(screen);
        return {settings ? std::static_pointer_cast<UITableView>(screen->settingTableView()) : screen->memberTableView(),
                [screen] { screen->refreshData(); }};
    }
    Opened conferenceRecords() {
        // The conference is stored first, because the screen below is given the one read back by
        // its id and not this object.
        HVModelAudioConference conference;
        conference.conId = 88;
        conference.title = "周会";
        conference.status = 2;
        HVAudioConferenceBuzManager::updateConference(conference);
        HVAudioConferenceBuzManager::Records records;
        // Numbers the records 1 and 2 and serves as their member id too; the conference id 88 ties
        // them to the conference stored above.
        int64_t id = 0;
        for (const auto& [name, phone, minutes] : {std::tuple{"王小明", "13800000001", 30}, std::tuple{"李娜", "13800000002", 5}}) {
            auto record = std::make_shared<HVModelAudioConferenceRecord>();
            record->recId = ++id;
            record->conId = 88;
            record->memberId = id;
            record->name = std::string(name);
            record->phoneNumber = std::string(phone);
            record->durationMinute = minutes;
            records.push_back(record);
        }
        HVAudioConferenceBuzManager::updateConferenceRecordList(records, 88);
        auto screen = std::make_shared<HVUIAudioConferenceRecordViewController>();
        screen->setConference(HVAudioConferenceBuzManager::getConferenceById(Number(88)));
        push(screen);
        return {screen->tableView(), [screen] { screen->tableView()->reloadData(); }};
    }
    Opened welcomeMessages() {
        // The list is a bare table view, so a plain controller lends it a place on the stack and
        // its bounds.
        auto host = std::make_shared<UIViewController>();
        push(host);
        auto list = std::make_shared<HVUIWelcomeMessageTableView>(host->view()->bounds(), kGroupId);
        host->view()->addSubview(list);
        std::vector<HVUIWelcomeMessageTableView::Message> messages;
        // The long text from the user's own number needs a taller row than "你好" from someone else.
        // Heights are part of the compared strings, so a cell that kept the other row's size would
        // be noticed.
        for (const auto& [sender, text] : {std::pair{HVSettings::getInstance()->loginMobileNumber(),
                                                     std::string("欢迎加入产品组，请先阅读群公告，有问题随时在群里提出，大家会尽快回答。")},
                                           std::pair{std::string("13700000001"), std::string("你好")}}) {
            auto message = HVModelMessage::msgWithContent(text);
            message->address = sender;
            // Taken before the message is appended, so the ids run 1, 2 and stay distinct.
            message->serverID = static_cast<int64_t>(messages.size() + 1);
            messages.push_back(message);
        }
        list->setQunMessageArray(messages);
        return {list, [list] { list->refreshMessage(); }};
    }
    Opened groupChoice() {
        storeGroup();
        auto owner = std::make_shared<UIViewController>();
        push(owner);
        auto groups = HVUIGroupChooseView::initWithFrame(owner->view()->bounds(), owner);
        owner->view()->addSubview(groups);
        // Choosing only the first group leaves one row checked and the other not, so a check mark
        // that moves to another row changes the strings.
        groups->selectGroup(0);
        return {groups, [groups] { groups->reloadData(); }};
    }
    Opened memberChoice() {
        storeGroup();
        auto group = std::make_shared<HVModelGroupSelect>("产品组", Number(kGroupId));
        group->checkOrInit();
        auto screen = std::make_shared<HVUIGroupMemberChooseController>();
        screen->setGroupChoose(group);
        push(screen);
        // Again only the first row is chosen, so the two members differ in their check state as
        // well as in name and number.
        screen->changeMemberSelect(0);
        return {screen->memberTableView(), [screen] { screen->memberTableView()->reloadData(); }};
    }
    Opened conversationChoice() {
        storeGroup();
        // The returned group is not used; the call is made for the one-to-one conversation, which
        // is to be listed beside the two stored groups.
        HVUserMessageBuzManager().getPersonalMsgGroupByMobile(std::string("13700000009"));
        auto screen = std::make_shared<HVUIChooseGroupConversationController>();
        push(screen);
        // Goes through the screen's loadData and not just the table's reload, so the conversations
        // are gathered again as well.
        return {screen->tableView(), [screen] { screen->loadData(); }};
    }
};

// A list filled again takes its rows back from its pool: no cell is made for a row already shown,
// and a cell that showed another row (a registered member, a chosen one, a taller message, a
// one-to-one conversation) shows only what its new row has.
TEST_F(RowReuseTest, RefreshedListsReuseTheirCellsAndEachRowShowsOnlyItsOwnData) {
    // The openers are kept as functions and run only when their turn comes, so any failure inside
    // one is reported under the name of its list.
    const std::vector<std::pair<const char*, std::function<Opened()>>> screens{
        {"conference members", [this] { return conferenceCreation(false); }},
        {"conference settings", [this] { return conferenceCreation(true); }},
        {"conference records", [this] { return conferenceRecords(); }},
        {"welcome messages", [this] { return welcomeMessages(); }},
        {"group choice", [this] { return groupChoice(); }},
        {"member choice", [this] { return memberChoice(); }},
        {"conversation choice", [this] { return conversationChoice(); }},
    };
    for (const auto& [name, open] : screens) {
        SCOPED_TRACE(name);
        const Opened opened = open();
        UITableView& table = *opened.table;
        // Lays the table out before reading it, so the cells seen are those after the latest
        // refresh. The result keeps the row order, and rows that changed places would also fail.
        const auto rows = [&] {
            table.layoutIfNeeded();
            std::vector<std::vector<std::string>> all;
            for (const auto& cell : table.visibleCells()) all.push_back(shown(cell));
            return all;
        };
        const auto first = rows();
        // With a single row a cell could only get its own content back, and no leftover from
        // another row could ever be seen.
        ASSERT_GE(first.size(), 2u);
        // Every cell the rows have shown, kept alive so that none is counted twice at the same address.
        std::set<std::shared_ptr<UITableViewCell>> made;
        for (int refresh = 1; refresh <= 3; ++refresh) {
            // Gathers the cells of the previous layout before the refresh can replace them; those
            // of the last refresh are added after the loop.
            const auto visible = table.visibleCells();
            made.insert(visible.begin(), visible.end());
            opened.refresh();
            EXPECT_EQ(rows(), first) << "refresh " << refresh;
        }
        const auto visible = table.visibleCells();
        made.insert(visible.begin(), visible.end());
        // With two rows the set must still hold two cells. If each refresh made new ones, it would
        // hold eight by now: the first two and three times two more.
        EXPECT_EQ(made.size(), first.size()) << "three refreshes made no new cell";
    }
}

}  // namespace
}  // namespace quenta::test
