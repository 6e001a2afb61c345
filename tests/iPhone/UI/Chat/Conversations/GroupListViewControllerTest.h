#pragma once

#include <gtest/gtest.h>

#include "Platform/Foundation/DispatchQueue.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Chat/HVUIStatusBarView.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"

// The fixture of the GroupListViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Chat that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

constexpr const char* kOther = "13900000005";

class GroupListViewControllerTest : public test::ConversationsFixture {
protected:
    int rowOf(const std::string& name) const {
        const auto names = rowNames();
        const auto found = std::find(names.begin(), names.end(), name);
        EXPECT_NE(found, names.end()) << name;
        return static_cast<int>(found - names.begin());
    }
    size_t deletionRequests() const { return framesOf(5113); }
};

}  // namespace quenta::test
