#include "iPhone/UI/Documents/WebHalvomeViewController.h"

namespace quenta {

WebHalvomeViewController::WebHalvomeViewController() : StandInViewController("") {}

void WebHalvomeViewController::setCaption(const std::string& caption) {
    record("caption", caption);
    setTitle(caption);
}

}  // namespace quenta
