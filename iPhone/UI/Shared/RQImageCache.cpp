/*
 * Loads the five chat pictures in the constructor and shares them through one instance made on the
 * first request.
 */
#include "iPhone/UI/Shared/RQImageCache.h"

#include <mutex>

namespace quenta {
namespace {

// The caps keep the left 21 and top 26 points unstretched as a bubble grows.
std::shared_ptr<UIImage> bubble(const char* name) {
    return UIImage::imageNamed(name)->stretchableImageWithLeftCapWidth(RQImageCache::kBubbleLeftCap, RQImageCache::kBubbleTopCap);
}

}  // namespace

std::shared_ptr<RQImageCache> RQImageCache::getInstance() {
    static std::mutex mutex;
    static std::shared_ptr<RQImageCache> instance;
    // Held over both check and creation, so concurrent first callers get the same instance.
    std::lock_guard lock(mutex);
    if (!instance) instance = std::make_shared<RQImageCache>();
    return instance;
}

RQImageCache::RQImageCache()
    : chatPopBgMy_(bubble("popBG_out")),
      chatPopBgOthers_(bubble("popBg_in")),
      chatPopBgMyHighlight_(bubble("popBG_out_highlight")),
      chatPopBgOthersHighlight_(bubble("popBg_in_highlight")),
      msgStatusSendFailed_(UIImage::imageNamed("msg_status_failed")) {}

}  // namespace quenta
