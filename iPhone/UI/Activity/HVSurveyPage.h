#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quenta {

class UIViewController;

// The service's web page where a survey is answered: the address carries, as standard Base64 put
// into the path as it is, "type=1&surveyId=<id>&loginName=<mobile>&sId=<session>". Every screen
// that opens a survey opens it here. Main thread only.
namespace HVSurveyPage {

// The page's address for the signed-in session; none without a session.
std::optional<std::string> url(int64_t surveyId);

// Pushes the viewer with the page, captioned "调查问卷", onto the owner's navigation stack with the
// tab bar hidden. Without a session it says "网络异常，请稍后再试！" and opens nothing. True when
// the page was pushed.
bool open(int64_t surveyId, UIViewController& owner);

}  // namespace HVSurveyPage

}  // namespace quenta
