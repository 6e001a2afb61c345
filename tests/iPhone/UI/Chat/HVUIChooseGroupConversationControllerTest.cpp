#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/HalvoAppDelegate.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/CustomUIkit/HVProgressView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Contacts/ContacterMobiles.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/DocumentDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPeer = "13700000001";
constexpr int kPersonalCentreTab = 2;
constexpr int kPersonHead = 3;
constexpr int kGroupHead = 4;
constexpr int kSmsGroupHead = 7;

// The frame's answer to "show the personal centre": the fixture's third tab.
class TabSelectingDelegate : public HalvoAppDelegate {
public:
    explicit TabSelectingDelegate(std::shared_ptr<UITabBarController> tabs) : tabs_(std::move(tabs)) {}
    void selectSysMessageTab() override { tabs_->setSelectedIndex(kPersonalCentreTab); }

private:
    std::shared_ptr<UITabBarController> tabs_;
};

class HVUIChooseGroupConversationControllerTest : public test::SignedInScreenFixture {
protected:
    HVUIChooseGroupConversationControllerTest() {
        auto controllers = tabs->viewControllers();
        controllers.push_back(std::make_shared<UINavigationController>(std::make_shared<UIViewController>()));
        tabs->setViewControllers(controllers);
        UIApplication::sharedApplication().setDelegate(std::make_shared<TabSelectingDelegate>(tabs));
    }
    ~HVUIChooseGroupConversationControllerTest() override { UIApplication::sharedApplication().setDelegate(nullptr); }

    static void addGroup(int64_t id, const std::string& name, int64_t mode) {
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = id;
        group->mode = mode;
        group->converDialogID = "Qun-" + std::to_string(id);
        group->converGroupCreateTime = id;
        group->setConverGroupName(name);
        ASSERT_TRUE(HVMessageGroupBuzManager().addMessageGroupWithGroup(group));
    }
    // A chooser that forwards a message, pushed over the tab's root.
    void openForwarding() {
        auto message = HVModelMessage::msgWithContent("转给你");
        forwarded = HVChatData::initWithMsg(message);
        chooser = std::make_shared<HVUIChooseGroupConversationController>();
        chooser->setChatData(forwarded);
        chooser->setHidesBottomBarWhenPushed(true);
        push(chooser);
    }
    std::string rowText(NSIndexPath path) {
        auto& table = *chooser->tableView();
        std::string text;
        for (const auto& label : test::findViews<UILabel>(table.cellForRowAtIndexPath(path))) {
            if (!label->text().empty()) text += (text.empty() ? "" : "|") + label->text();
        }
        return text;
    }
    // The conversation screen on top after a choice, checked to stand right above the tab's root.
    template <class Screen>
    std::shared_ptr<Screen> openedConversation() {
        advance(1s);
        EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the tab's root, then the conversation";
        auto shown = std::dynamic_pointer_cast<Screen>(topController());
        EXPECT_TRUE(shown && shown->hidesBottomBarWhenPushed());
        return shown;
    }

    std::shared_ptr<HVChatData> forwarded;
    std::shared_ptr<HVUIChooseGroupConversationController> chooser;
};

TEST_F(HVUIChooseGroupConversationControllerTest, RowsOfferEveryConversationButTheSystemEntryAndAMicroblogGroupIsInert) {
    HVUserMessageBuzManager().getPersonalMsgGroupByMobile(std::string(kPeer));
    addGroup(501, "项目组", 0);
    addGroup(502, "群发名单", 2);
    addGroup(503, "微博圈", 11);
    openForwarding();
    EXPECT_EQ(chooser->title(), "选择");
    auto& table = *chooser->tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(rowText({0, 0}), "创建新会话");
    EXPECT_EQ(table.dataSource()->titleForHeaderInSection(table, 1), "选择会话");
    ASSERT_EQ(table.numberOfRowsInSection(1), 4);
    EXPECT_EQ(rowText({1, 0}), kPeer);
    std::vector<std::string> groupNames{rowText({1, 1}), rowText({1, 2}), rowText({1, 3})};
    std::vector<std::string> expected{"群发名单", "微博圈", "项目组"};
    std::sort(groupNames.begin(), groupNames.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(groupNames, expected);
    for (int row = 0; row < 4; ++row) {
        const auto images = test::findViews<UIImageView>(table.cellForRowAtIndexPath({1, row}));
        const bool sentMark = std::any_of(images.begin(), images.end(), [](const auto& image) {
            return image->frame() == Rect{67, 29, 20, 10} && !image->isHidden();
        });
        const auto& shown = *chooser->groupMuArray()[row];
        EXPECT_EQ(sentMark, shown.type() == HVMessageListAdapter::kPersonal || shown.type() == HVMessageListAdapter::kSmsGroup)
            << shown.getName();
        // The person's head (or its placeholder) for the one-to-one row, the group picture for a group.
        const auto heads = test::findViews<HVUIImageControl>(table.cellForRowAtIndexPath({1, row}));
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads.front()->imageType(), shown.type() == HVMessageListAdapter::kPersonal ? kPersonHead
                                              : shown.type() == HVMessageListAdapter::kGroup  ? kGroupHead
                                                                                              : kSmsGroupHead)
            << shown.getName();
    }

    const auto rowOf = [&](const std::string& name) {
        for (int row = 0; row < 4; ++row) {
            if (chooser->groupMuArray()[row]->getName() == name) return row;
        }
        return -1;
    };
    ASSERT_TRUE(driver().selectRow(table, {1, rowOf("微博圈")}));
    advance(1s);
    EXPECT_EQ(topController(), chooser);

    ASSERT_TRUE(driver().selectRow(table, {1, rowOf("项目组")}));
    const auto group = openedConversation<HVUIGroupChatDetailController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->msgGroup()->converDialogID, "Qun-501");
    EXPECT_EQ(group->chatData(), forwarded);
}

TEST_F(HVUIChooseGroupConversationControllerTest, OneChosenContactOpensTheOneToOneConversationMadeForThem) {
    openForwarding();
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    advance(1s);
    const auto contacts = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->delegate(), chooser);
    contacts->delegate()->contacterSelectDone({HVModelUniversalContacter::initWithName("王五", kPeer)}, *contacts, contacts->requestType());
    const auto single = openedConversation<HVUISingleChatDetailController>();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->msgList()->currMobile, kPeer);
    EXPECT_EQ(single->chatData(), forwarded);
    const auto conversations = HVUserMessageBuzManager().getPersonalMsgGroupList();
    ASSERT_EQ(conversations->size(), 1u);
    EXPECT_EQ(conversations->front()->currMobile, kPeer);
}

TEST_F(HVUIChooseGroupConversationControllerTest, SeveralChosenContactsLeadThroughGroupCreation) {
    openForwarding();
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    advance(1s);
    auto contacts = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(topController());
    ASSERT_TRUE(contacts);
    contacts->delegate()->contacterSelectDone(
        {HVModelUniversalContacter::initWithName("王五", kPeer), HVModelUniversalContacter::initWithName("赵六", "13700000002")}, *contacts, contacts->requestType());
    advance(1s);
    const auto creation = std::dynamic_pointer_cast<HVUICreateConversationGroupViewController>(topController());
    ASSERT_TRUE(creation);
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "the contact chooser gave way to the creation";
    EXPECT_EQ(ContacterMobiles::joined(creation->arrDefault()), std::string(kPeer) + ",13700000002");
    EXPECT_EQ(creation->groupMode(), GroupMode::onlineOnly);
    ASSERT_EQ(creation->delegate(), chooser);

    addGroup(601, "新群", 3);
    creation->delegate()->onConversationGroupCreateFinish(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(601));
    const auto group = openedConversation<HVUIGroupChatDetailController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->msgGroup()->converDialogID, "Qun-601");
}

class ChooserDocumentsTest : public HVUIChooseGroupConversationControllerTest {
protected:
    void openForFile() {
        resources.store().put("doc-9", {std::make_shared<const Bytes>(Bytes{1, 2, 3}), "application/pdf", "plan.pdf"});
        HVResourceInfo info;
        info.setResID("doc-9");
        info.setResName("plan.pdf");
        chooser = std::make_shared<HVUIChooseGroupConversationController>();
        chooser->setResInfo(info);
        chooser->setShowSaveToMyDocument(true);
        push(chooser);
    }

    service::DocumentDesk documents{service, desk, resources.store()};
};

TEST_F(ChooserDocumentsTest, SavingAFileCreatesTheDocumentAndLeadsToTheDocumentList) {
    openForFile();
    EXPECT_EQ(rowText({0, 0}), "添加到我的文档");
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    EXPECT_FALSE(chooser->waitingView()->isHidden());
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the outcome");
    EXPECT_TRUE(chooser->waitingView()->isHidden());
    EXPECT_EQ(driver().currentAlert()->message(), "操作成功！");
    EXPECT_EQ(documents.documentsOf(kMobile).size(), 1u);

    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), static_cast<size_t>(kPersonalCentreTab));
    const auto list = std::dynamic_pointer_cast<HVUIMyDocumentController>(driver().topViewController(kPersonalCentreTab));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
}

TEST_F(ChooserDocumentsTest, AFailedSaveShowsTheReasonAndTheRowCanBeChosenAgain) {
    service.on(13101, service::Script::answerState(5, "文档数量已满"));
    openForFile();
    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the outcome");
    EXPECT_EQ(driver().currentAlert()->message(), "文档数量已满");
    EXPECT_TRUE(chooser->waitingView()->isHidden());
    EXPECT_EQ(topController(), chooser);
    ASSERT_TRUE(driver().pressAlertButton(0));

    ASSERT_TRUE(driver().selectRow(*chooser->tableView(), {0, 0}));
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the second outcome");
    EXPECT_EQ(framesOf(13101), 2u);
}

}  // namespace
}  // namespace quenta
