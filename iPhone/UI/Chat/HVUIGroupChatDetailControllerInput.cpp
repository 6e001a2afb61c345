// The input bar of the group conversation screen: what the screen asks of it and hears from it, and
// the attachments it opens the choosers for.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "Core/Model/HVModelDocument.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/ChatMediaPicker.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
// Stands between the conversation screen and its input bar, msgTextField_. Most methods pass a
// single call on to the bar, so buildInputBar must have run before they are used. In the other
// direction the bar, whose delegate is the screen, reports height changes and sending, which go on
// to the table layout and to sendmessage. Attachment buttons arrive in gotoSelectImgWithType and
// are told apart by their tag, with these constants naming the special ones.
constexpr int kDocumentSource = 96;
constexpr int kPlaceSource = 97;
// Does not have a case of its own in the switch: it shares the default branch, where it only
// decides the flag given to present.
constexpr int kLibrarySource = 98;
constexpr double kReplyScrollSeconds = 0.2;
}  // namespace

void HVUIGroupChatDetailController::buildInputBar() {
    const Size size = view()->bounds().size;
    msgTextField_ = HVFaceRichTextEditView::initWithFrame(Rect{0, size.height - kInputBarHeight, 320, kInputBarHeight},
                                                          HVFaceRichTextEditView::kModeNotice);
    msgTextField_->setDelegate(std::static_pointer_cast<HVRichTextEditDelegate>(self()));
    // The flexible top margin keeps the bar at the bottom edge when the view's height changes.
    msgTextField_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    view()->addSubview(msgTextField_);
}

void HVUIGroupChatDetailController::richTextViewHeightChanged(HVRichTextEditView&, double height) {
    // Drops the sender and calls the overload that takes only the height, which resizes the table.
    richTextViewHeightChanged(height);
}

void HVUIGroupChatDetailController::sendMsg() { sendmessage(); }

void HVUIGroupChatDetailController::resignResponder() { closeKeyboard(); }

void HVUIGroupChatDetailController::resignInput() { msgTextField_->resignResponder(); }

void HVUIGroupChatDetailController::becomeInput() { msgTextField_->becomeResponder(); }

void HVUIGroupChatDetailController::insertIntoInput(const std::string& text) { msgTextField_->insertMsgText(text); }

void HVUIGroupChatDetailController::setNoticeSwitchSelected(bool selected) {
    // The bar may have no notice switch; then the call does nothing.
    if (const auto& noticeSwitch = msgTextField_->btnIsNotice()) noticeSwitch->setSelected(selected);
}

void HVUIGroupChatDetailController::setInputText(const std::string& text) {
    msgTextField_->setMsgText(text, true);
    // The scroll runs 0.2 seconds after the text is set. The weak pointer keeps the pending task
    // from holding the bar, so nothing happens if the bar is gone by then.
    std::weak_ptr<HVFaceRichTextEditView> bar = msgTextField_;
    RunLoop::main().postAfter(secondsDuration(kReplyScrollSeconds), [bar] {
        if (auto shown = bar.lock()) shown->scrollToTop();
    });
}

std::string HVUIGroupChatDetailController::inputText() const { return msgTextField_->getSendMsgText(); }

std::optional<HVResourceInfo> HVUIGroupChatDetailController::inputFile() const {
    const auto& file = msgTextField_->fileControl();
    // An empty result means that no file is attached. Otherwise only the id, name and type are
    // filled in, and the other fields of the info keep their defaults.
    if (!file) return std::nullopt;
    HVResourceInfo info;
    info.setResID(file->resourceId());
    info.setResName(file->attachmentName());
    info.setResMimeType(file->mimeType());
    return info;
}

std::optional<Bytes> HVUIGroupChatDetailController::inputPicture() const { return msgTextField_->getSendMsgImgData(); }

void HVUIGroupChatDetailController::clearInput() { msgTextField_->clearMsgData(); }

void HVUIGroupChatDetailController::setBroadcastMode(bool on) { msgTextField_->setIsBroadcaseMode(on); }

void HVUIGroupChatDetailController::setSendEnabled(bool enabled) { msgTextField_->setSendBtnEnabled(enabled); }

void HVUIGroupChatDetailController::attachDocument(const HVResourceInfo& info) {
    HVModelDocument document;
    document.mimeType = info.resMimeType();
    document.documentName = info.resName();
    document.resourceId = info.resID();
    // The size is handed over as ready display text, worked out from the whole resource info and
    // not just from the fields copied above.
    document.showSize = CoreUtils::getDocFileSizeNameWithResInfo(info);
    msgTextField_->addFile(document);
}

void HVUIGroupChatDetailController::gotoSelectImgWithType(UIButton& source) {
    becomeInput();
    switch (source.tag()) {
        case kDocumentSource: {
            // The input bar is itself the chooser's delegate, so a chosen document goes to it
            // without passing through this screen. For a place the screen is the delegate.
            auto chooser = ScreenNavigation::current().documentChooser(
                std::static_pointer_cast<HVUIDocumentSelectDelegete>(msgTextField_));
            pushHidingTabBar(chooser);
            return;
        }
        case kPlaceSource:
            pushHidingTabBar(ScreenNavigation::current().placePicker(
                std::dynamic_pointer_cast<MapViewControllerDelegate>(shared_from_this())));
            return;
        default:
            // Created on first use and then kept for later taps. It gets the screen as a weak
            // pointer, since the screen owns it.
            if (!mediaPicker_) mediaPicker_ = std::make_unique<ChatMediaPicker>(weak_from_this(), msgTextField_);
            // Any tag other than 96 and 97 ends here: 98 passes true, every other value false.
            mediaPicker_->present(source.tag() == kLibrarySource);
    }
}

}  // namespace quenta
