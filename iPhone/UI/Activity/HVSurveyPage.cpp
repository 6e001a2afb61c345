/*
 * Turns a survey id into a web address for the signed-in user and pushes a web screen that shows
 * it. open leaves the session check to url and touches the navigation stack only once it has an
 * address.
 */
#include "iPhone/UI/Activity/HVSurveyPage.h"

#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta::HVSurveyPage {

std::optional<std::string> url(int64_t surveyId) {
    const auto session = SessionManager::getInstance()->currentSessionId();
    // A missing session and an empty one are treated alike, so no address goes out without a
    // session id.
    if (!session || session->empty()) return std::nullopt;
    const std::string query = "type=1&surveyId=" + std::to_string(surveyId) +
                              "&loginName=" + HVSettings::getInstance()->loginMobileNumber() + "&sId=" + *session;
    return "http://" + HVSettings::webHost() + "/m/activity/mobileJoin/" + Base64::encode(std::string_view(query));
}

bool open(int64_t surveyId, UIViewController& owner) {
    const auto address = url(surveyId);
    if (!address) {
        ModalAlert::say(Outcome::kNetworkErrorText);
        return false;
    }
    const auto navigation = owner.navigationController();
    // Here and for a missing page the caller gets false without a message on screen, unlike the
    // case of no session.
    if (!navigation) return false;
    auto page = ScreenNavigation::current().webPage("调查问卷", *address);
    if (!page) return false;
    // Has to be set before the push, which is when the navigation controller reads it.
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
    return true;
}

}  // namespace quenta::HVSurveyPage
