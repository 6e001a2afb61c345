// The input bar's place in the group conversation screen.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

namespace quenta {

void HVUIGroupChatDetailController::buildInputBar() {
    const Size size = view()->bounds().size;
    msgTextField_ = std::make_shared<UIView>(Rect{0, size.height - kInputBarHeight, 320, kInputBarHeight});
    msgTextField_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    view()->addSubview(msgTextField_);
}

void HVUIGroupChatDetailController::resignInput() {}

void HVUIGroupChatDetailController::becomeInput() {}

void HVUIGroupChatDetailController::insertIntoInput(const std::string&) {}

void HVUIGroupChatDetailController::setNoticeSwitchSelected(bool) {}

void HVUIGroupChatDetailController::setInputText(const std::string&) {}

std::string HVUIGroupChatDetailController::inputText() const { return {}; }

std::optional<HVResourceInfo> HVUIGroupChatDetailController::inputFile() const { return std::nullopt; }

std::optional<Bytes> HVUIGroupChatDetailController::inputPicture() const { return std::nullopt; }

void HVUIGroupChatDetailController::clearInput() {}

void HVUIGroupChatDetailController::setBroadcastMode(bool) {}

void HVUIGroupChatDetailController::setSendEnabled(bool) {}

void HVUIGroupChatDetailController::attachDocument(const HVResourceInfo&) {}

void HVUIGroupChatDetailController::gotoSelectImgWithType(UIButton&) {}

}  // namespace quenta
