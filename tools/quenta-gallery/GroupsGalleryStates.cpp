/*
 * Registers two states of the group creation screen, one with nobody chosen and one with three
 * people. Both go through creation(), which readies the store, fills the screen and pushes it with
 * the tab bar hidden.
 */
#include <string>

#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The group creation screen over the conversation tab, opened with the people given.
std::shared_ptr<UIWindow> creation(std::vector<std::shared_ptr<HVModelUniversalContacter>> people) {
    prepareGalleryStore();
    auto screen = std::make_shared<HVUICreateConversationGroupViewController>();
    // The people and the mode are set before the push, so the screen has them when it appears. The
    // list is moved, as it is not used again.
    screen->setArrDefault(std::move(people));
    screen->setGroupMode(GroupMode::onlineOnly);
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

const GalleryRegistration groupsRegistration("Groups", [] {
    return std::vector<GalleryState>{
        {"group-creation-empty", [] { return creation({}); }},
        {"group-creation-members",
         [] {
             // The contacts exist only in this list; they are not saved to the store.
             return creation({HVModelUniversalContacter::initWithName(std::string("王晓明"), std::string("13800000011")),
                              HVModelUniversalContacter::initWithName(std::string("李娜"), std::string("13800000012")),
                              HVModelUniversalContacter::initWithName(std::string("陈静"), std::string("13800000013"))});
         }},
    };
});

}  // namespace
}  // namespace quenta
