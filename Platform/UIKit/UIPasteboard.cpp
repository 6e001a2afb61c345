/*
 * Forwards text to a replaceable store under one mutex, starting with a store that keeps it in
 * memory.
 */
#include "Platform/UIKit/UIPasteboard.h"

namespace quenta {

namespace {
class OwnStore final : public UIPasteboard::Store {
public:
    std::optional<std::string> text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::optional<std::string> text_;
};
}  // namespace

UIPasteboard::UIPasteboard() : store_(std::make_shared<OwnStore>()) {}

UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard pasteboard;
    return pasteboard;
}

std::optional<std::string> UIPasteboard::string() const {
    std::lock_guard lock(mutex_);
    // The store runs while the mutex is held, and std::mutex is not recursive, so a store must not
    // call back into the pasteboard.
    return store_->text();
}

void UIPasteboard::setString(const std::string& text) {
    std::lock_guard lock(mutex_);
    store_->setText(text);
}

void UIPasteboard::setStore(std::shared_ptr<Store> store) {
    std::lock_guard lock(mutex_);
    store_ = store ? std::move(store) : std::make_shared<OwnStore>();
}

}  // namespace quenta
