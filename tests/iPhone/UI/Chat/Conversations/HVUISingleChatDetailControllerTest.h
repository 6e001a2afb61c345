#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Network/MessageManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Model/DialogId.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/Media/AudioDevices.h"
#include "Platform/Media/RecordingAudioSink.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIAlertView.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollView.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "iPhone/UI/Shared/AmrFiles.h"
#include "iPhone/UI/Shared/AudioPlayer.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"
#include "tools/local-service/OrganisationDesk.h"

// The fixture of the HVUISingleChatDetailController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Chat that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

class HVUISingleChatDetailControllerTest : public test::ConversationsFixture {
protected:
    // Opens the conversation with the peer from the list, as a tap on its row does.
    std::shared_ptr<HVUISingleChatDetailController> open(const std::string& peer) {
        if (!navigation) showList();
        auto chat = std::make_shared<HVUISingleChatDetailController>();
        chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(peer));
        chat->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(chat, false);
        settleBackgroundWork();  // the first page of the store, loaded in the background
        advance(1s);
        return chat;
    }
    static std::vector<std::string> texts(const HVUISingleChatDetailController& chat) {
        std::vector<std::string> found;
        for (const auto& message : chat.chatMsgArray()) found.push_back(message->msgText.value_or(""));
        return found;
    }
    std::vector<std::string> listNames() {
        list->refreshMsgGroupListDataInner();
        return rowNames();
    }
};

// A service with an organisation directory: its organisation accounts ("org7001") are peers that
// are not mobile numbers.
class OrganisationAccountChatTest : public HVUISingleChatDetailControllerTest {
protected:
    static constexpr uint32_t kAccountLookup = 14106;

    OrganisationAccountChatTest() {
        HVOrganizaionManager::reset();
        directory.generate(kMobile, "Tester", {.organisations = 1, .branches = 3, .members = 4});
    }
    ~OrganisationAccountChatTest() override {
        HVOrganizaionManager::reset();
        HVDatabaseManager::setOrganizationQueueSource({});
    }
    // Taps the peer's head of the conversation's first message.
    void tapPeerHead(HVUISingleChatDetailController& chat) {
        const auto bubble = chat.bubbleAt(0);
        ASSERT_TRUE(bubble);
        ASSERT_TRUE(driver.tap(*bubble->headerPhoto()));
    }
    std::vector<nlohmann::json> lookedUpNames() const {
        std::vector<nlohmann::json> names;
        for (const auto& frame : service.receivedFrames()) {
            if (frame.packet.command == kAccountLookup) names.push_back(frame.packet.body["loginNames"]);
        }
        return names;
    }

    service::OrganisationDesk directory{service, desk};
};

}  // namespace quenta::test
