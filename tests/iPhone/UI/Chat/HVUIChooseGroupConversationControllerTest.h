/*
 * Opens the conversation chooser inside a signed-in tab screen, either to forward a message or to
 * place a file, and reads back what it shows. The base fixture gains one more tab and an
 * application delegate. Cases first add their groups, then call one of the open methods, which
 * configure the chooser before pushing it. After a choice, openedConversation lets the transition
 * finish and hands back the screen on top.
 */
#pragma once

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
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/HVProgressView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tests/support/TabSelectingDelegate.h"
#include "tools/local-service/DocumentDesk.h"

// The fixture of the HVUIChooseGroupConversationController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Chat that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

constexpr const char* kPeer = "13700000001";

class HVUIChooseGroupConversationControllerTest : public test::SignedInScreenFixture {
protected:
    // The constructor appends one tab, so this index means that tab as long as the base fixture
    // brings two.
    static constexpr size_t kPersonalCentreTab = 2;

    HVUIChooseGroupConversationControllerTest() {
        auto controllers = tabs->viewControllers();
        controllers.push_back(std::make_shared<UINavigationController>(std::make_shared<UIViewController>()));
        tabs->setViewControllers(controllers);
        UIApplication::sharedApplication().setDelegate(std::make_shared<TabSelectingDelegate>(tabs, kPersonalCentreTab));
    }
    // The application object is shared by the whole test program, so the delegate, which was given
    // this fixture's tabs, must not stay behind for the next test.
    ~HVUIChooseGroupConversationControllerTest() override { UIApplication::sharedApplication().setDelegate(nullptr); }

    static void addGroup(int64_t id, const std::string& name, int64_t mode) {
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = id;
        group->mode = mode;
        group->converDialogID = "Qun-" + std::to_string(id);
        // The id doubles as creation time, so groups with different ids never tie on it: 501 is
        // older than 502.
        group->converGroupCreateTime = id;
        group->setConverGroupName(name);
        // ASSERT_TRUE leaves this function, not the calling test, so after a failed add the case
        // is marked as failed but runs on.
        ASSERT_TRUE(HVMessageGroupBuzManager().addMessageGroupWithGroup(group));
    }
    // A chooser that forwards a message, pushed over the tab's root.
    void openForwarding() {
        auto message = HVModelMessage::msgWithContent("转给你");
        forwarded = HVChatData::initWithMsg(message);
        chooser = std::make_shared<HVUIChooseGroupConversationController>();
        // The data goes in before the push, so the chooser has it by the time it appears.
        chooser->setChatData(forwarded);
        chooser->setHidesBottomBarWhenPushed(true);
        push(chooser);
    }
    // Joins the non-empty label texts of a row with a bar, so labels "a", "" and "b" give "a|b".
    // Comparing with a plain name therefore also proves that no other label has text. Hidden
    // labels count too.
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
        // The chooser has to give way to the conversation: root and chooser are two screens before
        // the choice, and a conversation merely pushed on top would make three.
        EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the tab's root, then the conversation";
        // Null when another kind of screen is on top, so callers assert the result before using
        // it.
        auto shown = std::dynamic_pointer_cast<Screen>(topController());
        EXPECT_TRUE(shown && shown->hidesBottomBarWhenPushed());
        return shown;
    }

    std::shared_ptr<HVChatData> forwarded;
    std::shared_ptr<HVUIChooseGroupConversationController> chooser;
};

class ChooserDocumentsTest : public HVUIChooseGroupConversationControllerTest {
protected:
    void openForFile() {
        // The stored key and the id given to the chooser below must be the same for the file to be
        // found. The forwarded chat data stays null on this path.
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

}  // namespace quenta::test
