/*
 * Wraps the personal contact list with a letter flash in its middle and a closable hint bar
 * beneath it. Building is separate from construction, and create() does both; the list then calls
 * back through the wrapper pointer to flash letters while it scrolls.
 */
#include "iPhone/UI/Contacts/HVUIContactListWrapView.h"

#include "iPhone/UI/Contacts/ContactListRows.h"

namespace quenta {

std::shared_ptr<HVUIContactListWrapView> HVUIContactListWrapView::create(Rect frame, const std::shared_ptr<UIViewController>& owner) {
    auto wrap = std::make_shared<HVUIContactListWrapView>(frame);
    wrap->build(owner);
    return wrap;
}

HVUIContactListWrapView::HVUIContactListWrapView(Rect frame) : UIView(frame) { setBackgroundColor(std::nullopt); }

HVUIContactListWrapView::~HVUIContactListWrapView() {
    // The list keeps a bare pointer to this wrapper and may outlive it if someone else holds the
    // list.
    if (listView_) listView_->setWrapper(nullptr);
}

void HVUIContactListWrapView::build(const std::shared_ptr<UIViewController>& owner) {
    const Size size = bounds().size;
    listView_ = HVUIContactListView::create({0, 0, size.width, size.height}, owner, {});
    listView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    listView_->setWrapper(this);
    addSubview(listView_);

    labelImageView_ = std::make_shared<ContactLetterFlash>(Rect{0, 0, 120, 120});
    labelImageView_->setCenter(listView_->center());
    labelImageView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin | UIView::flexibleTopMargin |
                                         UIView::flexibleBottomMargin);
    addSubview(labelImageView_);

    // A hint closed earlier leaves infoView_ null and the list at full height.
    if (ContactListRows::hintClosed()) return;
    Rect listFrame = listView_->frame();
    listFrame.size.height -= ContactListRows::kHintHeight;
    listView_->setFrame(listFrame);
    infoView_ = ContactListRows::hintBar({0, listFrame.size.height, 320, ContactListRows::kHintHeight}, [this] { removeInfoView(); });
    addSubview(infoView_);
}

void HVUIContactListWrapView::removeInfoView() {
    // Makes a second call harmless: the list would otherwise grow by the hint's height again.
    if (!infoView_) return;
    Rect listFrame = listView_->frame();
    listFrame.size.height += ContactListRows::kHintHeight;
    listView_->setFrame(listFrame);
    infoView_->removeFromSuperview();
    infoView_.reset();
    ContactListRows::closeHint();
}

}  // namespace quenta
