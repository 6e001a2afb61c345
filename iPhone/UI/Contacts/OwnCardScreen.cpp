/*
 * Builds the table, header and waiting view of the own-card screens and runs the change of head
 * picture. Two notifications drive the redraw: both read the stored card through readCard, the
 * header one only after a successful outcome, and then tell the subclass by cardRead whether its
 * rows must be built anew. updateImage hands the bytes to headChange_, whose failure callbacks and
 * the header notification between them stop the waiting view. The views are made in viewDidLoad,
 * so updateImage needs it to have run.
 */
#include "iPhone/UI/Contacts/OwnCardScreen.h"

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Contacts/ContacterTextDataViewController.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

OwnCardScreen::OwnCardScreen() : imageDelegate_(std::make_shared<HVUIImageControlDelegate>()) {
    imageDelegate_->imageClick = [this](HVUIImageControl& control) { imageClick(control); };
}

// The observers registered in viewDidLoad capture the bare this, so they must be gone before the
// object is.
OwnCardScreen::~OwnCardScreen() { HVNotificationCenter::removeObserver(this); }

void OwnCardScreen::viewDidLoad() {
    HVNotificationCenter::addObserver(
        this, [this](const Notification&) { refreshSelfCard(); }, HVSyncSelfCardRequest::kSelfCardRefresh);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& notification) { refreshSelfCardHeader(notification); },
        HVSyncSelfCardRequest::kSelfCardHeaderRefresh);
    HVImagePickerController::viewDidLoad();

    detailTableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    detailTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    const UIColor background = HVMoreTable::rgb(190, 200, 212);
    detailTableView_->setBackgroundColor(background);
    auto backgroundView = std::make_shared<UIView>();
    backgroundView->setBackgroundColor(background);
    detailTableView_->setBackgroundView(backgroundView);
    detailTableView_->setDataSource(dataSource_);
    detailTableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(detailTableView_);

    setTitle(kTitle);
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([this] { backViewController(); }));

    const Size size = view()->bounds().size;
    // Centred by hand: in a 320 by 460 view the 120-point square starts at 100, 170. The four
    // flexible margins then keep it centred when the view changes size.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    waitingView_->setProgressHidden(true);
    waitingView_->setMessageText("修改头像");
    view()->addSubview(waitingView_);
}

void OwnCardScreen::viewDidAppear(bool animated) {
    HVImagePickerController::viewDidAppear(animated);
    detailTableView_->reloadData();
}

bool OwnCardScreen::readCard() {
    auto card = HVMyselfCardDataManager().findMySelfCard();
    if (!card) return false;
    contactCard_ = std::move(card);
    return true;
}

void OwnCardScreen::refreshSelfCard() {
    if (readCard()) cardRead(true);
}

void OwnCardScreen::refreshSelfCardHeader(const Notification& notification) {
    // Told first, before the outcome is looked at, because a refusal is an answer as well:
    // otherwise the answer timer would run on and report a network failure on top of it.
    headChange_.answerArrived();
    waitingView_->stop();
    const auto outcome = Outcome::from(notification);
    if (!outcome || !outcome->succeeded()) {
        ModalAlert::say(outcome ? outcome->text() : std::string());
        return;
    }
    // Only the head picture is announced here, so the subclass is told that its rows still hold.
    if (readCard()) cardRead(false);
}

void OwnCardScreen::updateImage(const std::optional<Bytes>& data) {
    // Checked before the data, so an offline user is told so even when no picture was passed.
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say(kOfflineText);
        return;
    }
    if (!data) return;
    waitingView_->start();
    // The callbacks can come long after this call has returned. They hold the screen weakly, so
    // they neither keep a closed screen alive nor run on a destroyed one.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto ended = [weak](const char* text) {
        return [weak, text] {
            if (const auto self = std::static_pointer_cast<OwnCardScreen>(weak.lock())) {
                self->waitingView_->stop();
                ModalAlert::say(text);
            }
        };
    };
    // The waiting view is left running here: a successful upload is followed by the wait for the
    // service's answer, and either refreshSelfCardHeader or the answer timeout stops it.
    const auto uploaded = [weak] {
        // The answer to the photo synchronisation may come before the card was stored.
        const auto self = std::static_pointer_cast<OwnCardScreen>(weak.lock());
        if (self && self->readCard()) self->cardRead(false);
    };
    headChange_.start(*data, {uploaded, ended(kUploadFailedText), ended(kNoAnswerText)});
}

void OwnCardScreen::updateSign() {
    auto editor = std::make_shared<ContacterTextDataViewController>();
    editor->setContacterCard(HVModelMySelfCard::mySelfCardToCommonCard(contactCard_));
    if (const auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

void OwnCardScreen::backViewController() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::shared_ptr<UIView> OwnCardScreen::cardHeader() {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, kHeaderHeight});
    auto background = std::make_shared<UIImageView>(Rect{10, 10, 300, 65});
    background->setImage(UIImage::imageNamed("contact_detail_bg.png")->stretchableImageWithLeftCapWidth(100, 30));
    header->addSubview(background);
    // Lies wholly above the header, from -200 to 0, so it comes into sight when the table is
    // pulled down past its top.
    auto overflow = std::make_shared<UIImageView>(Rect{0, -200, 320, 200});
    overflow->setImage(UIImage::imageNamed("overflow.png"));
    header->addSubview(overflow);

    auto head = HVUIImageControl::initWithFrameAndImageType(Rect{18, 18, 48, 48}, HVUIImageControl::kHeadType);
    if (contactCard_ && contactCard_->headerPhotoResID) head->setResourceID(*contactCard_->headerPhotoResID);
    head->setResponseDelegateFirst(true);  // a tap reaches the screen also when the picture did not load
    head->setDelegate(imageDelegate_);
    if (headCarriesCaption()) {
        // The strip covers the bottom of the 48-point picture, 35 + 13 = 48, and the text frame
        // set below spans 37 to 46 inside it.
        auto captionBackground = std::make_shared<UIImageView>(Rect{0, 35, 48, 13});
        captionBackground->setImage(UIImage::imageNamed("groupface_textbg"));
        head->setCustomImageView(captionBackground);
        head->setTextString("修改头像");
        head->imageText()->setFrame(Rect{0, 37, 48, 9});
    }
    header->addSubview(head);

    // One touch area for name and signature, from 18 points right of the picture, which ends at 18
    // + 48 = 66, to the right edge, 84 + 236 = 320. Without a background colour the card picture
    // shows through.
    auto nameButton = std::make_shared<UIButton>(Rect{84, 0, 236, 82});
    nameButton->setBackgroundColor(std::nullopt);
    const std::string alias = contactCard_ ? contactCard_->alias.value_or("") : "";
    // Light text: the card's background picture is dark.
    nameButton->addSubview(HVMoreTable::label(Rect{0, 15, 210, 25}, alias, UIFont::boldSystemFontOfSize(16),
                                              UIColor::white(1)));
    // A missing card, a missing signature and an empty one all give the prompt text.
    const bool hasSign = contactCard_ && contactCard_->sign && !contactCard_->sign->empty();
    auto sign = HVMoreTable::label(Rect{0, 35, 200, 36}, hasSign ? *contactCard_->sign : kNoSignText,
                                   UIFont::boldSystemFontOfSize(12), UIColor::white(0.85));
    sign->setNumberOfLines(2);
    nameButton->addSubview(sign);
    if (headerOpensSignEditor()) {
        nameButton->addTarget(this, [this](UIControl&) { updateSign(); }, UIControl::touchDown);
    }
    header->addSubview(nameButton);
    return header;
}

}  // namespace quenta
