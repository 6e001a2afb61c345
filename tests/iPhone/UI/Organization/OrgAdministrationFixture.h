#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Model/HVModelOrganizaion.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/Core/Business/OrganisationFixture.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {

// An administrator's session: a generated organisation (7001, login name "org7001") downloaded from
// the local service, a key window whose navigation starts on a plain root screen, and helpers to
// wait for the service's answers on the manual clock.
class OrgAdministrationFixture : public OrganisationFixture {
protected:
    static constexpr int64_t kOrg = service::OrganisationDesk::kFirstOrganisationId;
    static constexpr const char* kAccountPassword = service::OrganisationDesk::kGeneratedAdminPassword;

    OrgAdministrationFixture();
    ~OrgAdministrationFixture() override;

    static std::shared_ptr<HVModelOrganizaion> organisation();
    // Signs the session in with the organisation account, as the service wants before changes.
    void administer();
    // Pushes without animation and lets the push end.
    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }
    // Turns the loop until the condition holds, then lets animations end.
    void waitUntil(const std::function<bool()>& condition, const char* what);
    // The request bodies of a command the service received, in order.
    std::vector<nlohmann::json> sent(uint32_t command) const;
    std::string alertMessage() const;
    // Presses the alert's button and lets what follows run.
    void press(int32_t button);
    void settle();

    ScreenState screen;
    ScreenDriver driver;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace quenta::test
