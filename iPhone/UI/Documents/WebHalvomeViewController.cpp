#include "iPhone/UI/Documents/WebHalvomeViewController.h"

namespace quenta {

WebHalvomeViewController::WebHalvomeViewController() : StandInViewController("") {}

void WebHalvomeViewController::setCaption(const std::string& caption) {
    record("caption", caption);
    setTitle(caption);
}

void WebHalvomeViewController::setResInfo(const HVResourceInfo& info) {
    record("resID", info.resID().value_or(""));
    record("resName", info.resName().value_or(""));
    record("resMimeType", info.resMimeType().value_or(""));
}

}  // namespace quenta
