#include "Platform/UIKit/UIPasteboard.h"

namespace quenta {

UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard pasteboard;
    return pasteboard;
}

std::string UIPasteboard::string() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void UIPasteboard::setString(std::string text) {
    std::function<void(const std::string&)> writer;
    {
        std::lock_guard lock(mutex_);
        text_ = text;
        writer = hostWriter_;
    }
    if (writer) writer(text);
}

void UIPasteboard::setHostWriter(std::function<void(const std::string&)> writer) {
    std::lock_guard lock(mutex_);
    hostWriter_ = std::move(writer);
}

}  // namespace quenta
