/*
 * Builds the windows for the organisation administration screens, using organisation 7, branches 2
 * and 3 and member 101 of the gallery directory. The registration lambda returns named states
 * whose builders create a screen, hand it its model and pass it to a shared push helper, which
 * prepares the directory and hides the tab bar. Model objects are set before the push, while
 * simulated user actions such as typing a password or asking to delete a branch come after it. The
 * window that comes back is what main lays out and draws.
 */
#include <string>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgAdminInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgLoginCheckController.h"
#include "iPhone/UI/Organization/HVUIOrgManagementController.h"
#include "iPhone/UI/Organization/HVUIOrgModifyPassword.h"
#include "iPhone/UI/Organization/HVUIOrgRegisterController.h"
#include "iPhone/UI/Organization/HVUIOrgSettingsController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The gallery user's organisation with the contact data its administration screens show.
std::shared_ptr<HVModelOrganizaion> organisation() {
    // The directory has to be prepared before the lookup, and it has to contain organisation 7,
    // because the result is written to straight away.
    prepareGalleryDirectory();
    auto org = HVOrganizaionManager::getInstance()->getOrganizaionByID(7);
    org->loginName = "org7";
    org->contact = "王小明";
    org->contactWay = "010-88886666";
    org->email = "office@example.com";
    org->homepage = "www.example.com";
    return org;
}

// Prepares the directory itself because callers pass the branch to a constructor or setter before
// pushedAdministrationScreen gets its turn to prepare it.
std::shared_ptr<HVModelOrganizationStruct> branch(int64_t id) {
    prepareGalleryDirectory();
    return HVOrganizaionManager::getInstance()->getOrganizationStructByID(id);
}

// Pushed with the tab bar hidden, as their openers push them.
std::shared_ptr<UIWindow> pushedAdministrationScreen(const std::shared_ptr<UIViewController>& screen) {
    prepareGalleryDirectory();
    // Set before the push, since the flag describes how the controller is to be shown once pushed.
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::department, screen);
}

// Screen must be default constructible and have a setOrg that accepts the organisation model. The
// concrete type is returned rather than UIViewController so that a state can still reach the
// screen's own members, as org-login-check does with password().
template <class Screen>
std::shared_ptr<Screen> withOrg() {
    auto screen = std::make_shared<Screen>();
    screen->setOrg(organisation());
    return screen;
}

// The lambda only assembles names and builders. No screen or model is created until the builder of
// a particular state is called.
const GalleryRegistration organizationAdminRegistration("OrganizationAdmin", [] {
    return std::vector<GalleryState>{
        {"org-admin-info",
         [] {
             // This screen's setOrg takes an administrator model that wraps the organisation, so
             // withOrg, which passes the organisation directly, cannot be used here.
             auto admin = std::make_shared<HVModelOrgAdmin>();
             admin->loginName = "org7";
             admin->name = "王小明";
             admin->orgEntity = organisation();
             auto screen = std::make_shared<HVUIOrgAdminInfoController>();
             screen->setOrg(admin);
             return pushedAdministrationScreen(screen);
         }},
        {"org-base-info", [] { return pushedAdministrationScreen(withOrg<HVUIOrgBaseInfoController>()); }},
        {"org-login-check",
         [] {
             // Kept as its concrete type so that the password field can be filled once the screen
             // is in the window.
             auto screen = withOrg<HVUIOrgLoginCheckController>();
             auto window = pushedAdministrationScreen(screen);
             screen->password()->setText("secret");
             return window;
         }},
        {"org-settings", [] { return pushedAdministrationScreen(withOrg<HVUIOrgSettingsController>()); }},
        {"org-info", [] { return pushedAdministrationScreen(withOrg<HVUIOrgInfoController>()); }},
        {"org-password", [] { return pushedAdministrationScreen(withOrg<HVUIOrgModifyPassword>()); }},
        {"org-edit-form", [] { return pushedAdministrationScreen(withOrg<HVUIOrgRegisterController>()); }},
        {"org-edit-form-no-organisation", [] { return pushedAdministrationScreen(std::make_shared<HVUIOrgRegisterController>()); }},
        {"org-management",
         [] {
             auto screen = std::make_shared<HVUIOrgManagementController>();
             // The screen receives only the id, so organisation() is not called and this state
             // does not add the contact data itself. The directory is prepared by the push helper.
             screen->setOrgId(7);
             return pushedAdministrationScreen(screen);
         }},
        {"org-management-picker",
         [] {
             auto screen = std::make_shared<HVUIOrgManagementController>();
             screen->setOrgId(7);
             auto window = pushedAdministrationScreen(screen);
             screen->addMember();
             // Runs the work queued on the main run loop by the push and by addMember, so that its
             // effect is in place before main draws the window.
             RunLoop::main().runPending();
             return window;
         }},
        {"org-branch-screen", [] { return pushedAdministrationScreen(std::make_shared<HVUIOrgStructEditController>(branch(2))); }},
        {"org-branch-delete-question",
         [] {
             auto screen = std::make_shared<HVUIOrgStructEditController>(branch(2));
             auto window = pushedAdministrationScreen(screen);
             // No button is pressed after this call, so the state stops at the question and the
             // branch is not confirmed for deletion here.
             screen->deleteStruct();
             return window;
         }},
        {"org-branch-form",
         [] {
             auto screen = std::make_shared<HVUIOrgStructEditDetailController>();
             // The branch and the edit action are both set before the push, so the form already
             // has them when it goes into the window.
             screen->setOrgStruct(branch(3));
             screen->setAction(HVUIOrgStructEditDetailController::kEdit);
             return pushedAdministrationScreen(screen);
         }},
        {"org-member-form",
         [] {
             auto screen = std::make_shared<HVUIModifyOrgMemberController>(HVOrganizationBuzManager::getOrganizationMemberByID(101));
             return pushedAdministrationScreen(screen);
         }},
        {"org-member-form-add",
         [] {
             // Made without a member and given only a branch, in contrast to org-member-form,
             // which passes an existing member to the constructor.
             auto screen = std::make_shared<HVUIModifyOrgMemberController>();
             screen->setOrgStruct(branch(3));
             return pushedAdministrationScreen(screen);
         }},
    };
});

}  // namespace
}  // namespace quenta
