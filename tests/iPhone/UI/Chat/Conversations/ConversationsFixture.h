#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "tests/Core/Business/MessagingFixture.h"
#include "tests/support/ScreenDriver.h"

namespace quenta::test {

// The conversation screens over the messaging fixture (the client's business services and the
// local service, not yet signed in): the conversation list as the first tab of a key window, a
// driver, and helpers that store conversations as the service would deliver them.
class ConversationsFixture : public MessagingFixture {
protected:
    ConversationsFixture();
    ~ConversationsFixture() override;

    // Builds the tabs and shows the list; its first rebuild runs.
    void showList();
    // A message of `peer` to the user, unread, stored as received after `fill` changed it.
    std::shared_ptr<HVModelMessage> receive(const std::string& peer, const std::string& text, int64_t date,
                                            const std::function<void(HVModelMessage&)>& fill = {});
    // A group stored with its settings, and its newest message when `newest` is set.
    std::shared_ptr<HVModelMessageGroup> storeGroup(int64_t id, const std::string& name, int64_t mode,
                                                    std::optional<int64_t> newest = std::nullopt);
    // The names of the list's rows, top to bottom.
    std::vector<std::string> rowNames() const;
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

    ScreenDriver driver;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
    std::shared_ptr<GroupListViewController> list = std::make_shared<GroupListViewController>();
    std::shared_ptr<UINavigationController> navigation;

private:
    int64_t nextServerId_ = 1000;
};

}  // namespace quenta::test
