#pragma once

#include <string>

#include "Core/Utils/HVResourceInfo.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the in-application web and document viewer: records the caption, address and
// options it was given.
class WebHalvomeViewController : public StandInViewController {
public:
    WebHalvomeViewController();

    void setCaption(const std::string& caption);
    void setUrl(const std::string& url) { record("url", url); }
    void setScalesPageToFit(bool fit) { record("scalesPageToFit", fit ? "YES" : "NO"); }
    void setChangeCaption(bool change) { record("changeCaption", change ? "YES" : "NO"); }
    // A stored document to show: its id, name and MIME type are recorded.
    void setResInfo(const HVResourceInfo& info);
};

}  // namespace quenta
