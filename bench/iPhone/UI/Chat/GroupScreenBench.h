#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Model/DialogId.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIWindow.h"
#include "bench/Core/Business/BenchSupport.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

namespace quenta::bench {

// The signed-in user's store in a folder of its own, and a window of the size showing the
// conversation screen of the group "team" of that id; the benchmarks put its messages into the
// open-dialog cache.
struct GroupScreen {
    GroupScreen(const std::string& folder, int64_t groupId, Size windowSize)
        : home(folder), window(std::make_shared<UIWindow>(Rect{{0, 0}, windowSize})), dialog(DialogId::group(groupId)) {
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->setLoginMobileNumber("13900000001");
        HVDatabaseManager::resetInstance();
        HVUserMessageBuzManager::resetCache();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = groupId;
        group->converDialogID = dialog.text();
        group->setConverGroupName("team");
        screen->setMsgGroup(group);
    }
    ~GroupScreen() {
        window->close();
        HVUserMessageBuzManager::resetCache();
        HVDatabaseManager::resetInstance();
        HVSettings::setPrivateSettingsStorage(nullptr);
    }
    void show() {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        RunLoop::main().runPending();
    }
    // The n-th message of the group, received from one of three members, `spacingMs` after the one
    // before.
    std::shared_ptr<HVModelMessage> message(int64_t n, const std::string& text, int64_t spacingMs) const {
        auto made = std::make_shared<HVModelMessage>();
        made->msgID = n + 1;
        made->serverID = 9'000'000'000'000 + n;
        made->messageType = 2;
        made->groupID = dialog.groupId();
        made->dialogId = dialog.text();
        made->address = "1390000" + std::to_string(1000 + n % 3);
        made->flags = 2;
        made->state = 0;
        made->date = 1'700'000'000'000 + n * spacingMs;
        made->contentType = 0;
        made->msgText = text;
        return made;
    }

    BenchHome home;
    std::shared_ptr<UIWindow> window;
    DialogId dialog;
    std::shared_ptr<HVUIGroupChatDetailController> screen = std::make_shared<HVUIGroupChatDetailController>();
};

}  // namespace quenta::bench
