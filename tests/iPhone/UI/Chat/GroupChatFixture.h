#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "tests/Core/Business/MessagingFixture.h"
#include "tools/local-service/GroupArchiveDesk.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {

// The signed-in client of MessagingFixture with a key window whose first tab is the conversation
// list's navigation stack, where group conversation screens are opened.
class GroupChatFixture : public MessagingFixture {
protected:
    GroupChatFixture();
    ~GroupChatFixture() override;

    // A group made on the service by `creator` with the other members, known to the client once
    // it is signed in; its id.
    int64_t makeGroup(const std::string& creator, const std::vector<std::string>& members,
                      const std::string& name = "team");
    // Opens the group's conversation screen on the first tab and lets its first answers arrive.
    std::shared_ptr<HVUIGroupChatDetailController> open(int64_t groupId);
    // A message of a member to the group, from the service.
    void fromMember(const std::string& member, int64_t groupId, const std::string& text);
    // The texts of the rows shown, top to bottom.
    static std::vector<std::string> texts(const HVUIGroupChatDetailController& screen);
    static std::string dialog(int64_t groupId) { return "Qun-" + std::to_string(groupId); }

    // A message of the group as this client's synchronisation stores it.
    std::shared_ptr<HVModelMessage> storeMessage(int64_t groupId, const std::string& sender, const std::string& text,
                                                 int64_t date);
    // The alert on top's title and message, "" for none.
    std::string alertText() const;

    service::GroupArchiveDesk archive{service, desk, groups};
    ScreenState screenState;
    ScreenDriver driver;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace quenta::test
