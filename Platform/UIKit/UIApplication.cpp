#include "Platform/UIKit/UIApplication.h"

namespace quenta {

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

bool UIApplication::openURL(const std::string& url) {
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(openerMutex_);
        opener = urlOpener_;
    }
    return opener && opener(url);
}

void UIApplication::setURLOpener(std::function<bool(const std::string& url)> opener) {
    std::lock_guard lock(openerMutex_);
    urlOpener_ = std::move(opener);
}

}  // namespace quenta
