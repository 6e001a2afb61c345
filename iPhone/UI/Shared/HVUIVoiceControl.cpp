/*
 * Builds and runs a chip for one voice recording, whose file, found through cachePath(), links it
 * to the shared player. initWithAction() fills in the document's data, has initWithControlType()
 * make the views, and then sets the first state, which can already start a download. Later, taps
 * go through openFile(), which compares checkFileState() with the state shown, and setFileState()
 * brings length, icon, dot and spinner up to date. Decoding notifications from the player refresh
 * the last two in between.
 */
#include "iPhone/UI/Shared/HVUIVoiceControl.h"

#include <vector>

#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Shared/AudioPlayer.h"
#include "iPhone/UI/Shared/VoiceConverter.h"

namespace quenta {

namespace {

constexpr double kOpenWidth = 200;
constexpr double kSelectWidth = 140;
constexpr double kIconSide = 30;
constexpr double kDotSide = 10;
constexpr double kLabelHeight = 16;
constexpr double kVoiceSpinnerSide = 20;
constexpr double kPlainIconWidth = 38;
constexpr double kPlainIconHeight = 40;
constexpr double kPlainDotSide = 7;

// The pictures of a bubble's colour: "voice_blue" or "voice_green".
std::string pictureName(int controlType, const std::string& suffix) {
    return std::string(controlType == HVUIVoiceControl::kTypeOwn ? "voice_green" : "voice_blue") + suffix + ".png";
}

// What a control type is drawn with.
struct VoicePictures {
    std::string background;  // none for the plain type
    std::string dot;
    std::vector<std::string> animation;
    std::string notOnDevice;
    std::string downloading;
    std::string onDevice;
};

// Any type but the plain one gets a bubble, and pictureName() makes every such type blue except
// the user's own.
VoicePictures picturesOf(int controlType) {
    if (controlType == HVUIVoiceControl::kTypePlain) {
        return {"", "btn_dot.png", {"voice0.png", "voice1.png", "voice2.png", "voice3.png"},
                "ic_file_download.png", "ic_file.png", "btn_play.png"};
    }
    // A bubble has no separate pictures for a missing or a downloading file: the last and the
    // first animation frame serve for them.
    return {pictureName(controlType, "_bg"),
            "voice_readed.png",
            {pictureName(controlType, "_icon"), pictureName(controlType, "_animate1"), pictureName(controlType, "_animate2"),
             pictureName(controlType, "_animate3")},
            pictureName(controlType, "_animate3"),
            pictureName(controlType, "_icon"),
            pictureName(controlType, "")};
}

}  // namespace

std::shared_ptr<HVUIVoiceControl> HVUIVoiceControl::initWithAction(int action, const HVModelDocument& document,
                                                                   int controlType) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<HVUIVoiceControl> control(new HVUIVoiceControl(action, controlType));
    control->setBackgroundColor(std::nullopt);
    control->setResourceId(document.resourceId.value_or(""));
    control->initWithControlType();
    control->setFileName(document.documentName.value_or(""));
    control->setMimeType(document.mimeType.value_or(""));
    control->setFileSize(document.showSize.value_or(""));
    // The label exists only from initWithControlType() on, so the length cannot be set earlier.
    if (!control->resourceId().empty()) control->setVoiceTime();
    // The action holds a raw pointer because a shared one, kept by the control's own action, would
    // keep the control alive for good.
    control->addTarget(control.get(), [raw = control.get()](UIControl&) { raw->openFile(); }, touchUpInside);
    // Last, since it needs the views and the MIME type. A chip for selecting counts as on the
    // device without a look at the cache; an open chip may begin its download here.
    control->setFileState(action == kActionOpen ? control->checkFileState() : kOnDevice);
    return control;
}

std::shared_ptr<HVUIVoiceControl> HVUIVoiceControl::initWithAction(int action, const std::string& fileName,
                                                                   const std::string& fileSize, int controlType) {
    // This document has no resource id, so the early reading of the length is skipped;
    // setFileState() reads it for a select chip.
    HVModelDocument document;
    document.documentName = fileName;
    document.showSize = fileSize;
    return initWithAction(action, document, controlType);
}

HVUIVoiceControl::HVUIVoiceControl(int action, int controlType) : HVUIFileControl(action), controlType_(controlType) {
    // Only the size is set here; the parts are laid out once initWithControlType() has made them.
    UIView::setFrame({{0, 0}, {action == kActionOpen ? kOpenWidth : kSelectWidth, kHeight}});
}

// The notification block captures this and the player is given the icon, so both ties are cut
// while the members still exist.
HVUIVoiceControl::~HVUIVoiceControl() {
    NotificationCenter::defaultCenter().removeObserver(this, AudioPlayer::kDecodingDidChangeNotification);
    AudioPlayer::getInstance()->deattachView(icon_.get());
}

void HVUIVoiceControl::initWithControlType() {
    const VoicePictures pictures = picturesOf(controlType_);
    if (!pictures.background.empty()) {
        // The caps of 10 and 5 keep the bubble's edges undistorted when the picture is stretched
        // to the control's size.
        setBackgroundImage(UIImage::imageNamed(pictures.background)->stretchableImageWithLeftCapWidth(10, 5), UIControl::normal);
    }
    playState_ = std::make_shared<UIImageView>(UIImage::imageNamed(pictures.dot));
    icon_ = std::make_shared<UIImageView>();
    std::vector<std::shared_ptr<UIImage>> frames;
    for (const std::string& name : pictures.animation) frames.push_back(UIImage::imageNamed(name));
    icon_->setAnimationImages(std::move(frames));
    icon_->setAnimationDuration(AudioPlayer::kAnimationSeconds);
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner->setBounds({{0, 0}, {kVoiceSpinnerSide, kVoiceSpinnerSide}});
    // Must come before layoutParts(), which reaches the spinner through the base class.
    adoptStateViews(icon_, spinner);
    setIconNone(UIImage::imageNamed(pictures.notOnDevice));
    setIconDownloading(UIImage::imageNamed(pictures.downloading));
    setIconExist(UIImage::imageNamed(pictures.onDevice));

    voiceTimelenthDescription_ = std::make_shared<UILabel>();
    voiceTimelenthDescription_->setBackgroundColor(std::nullopt);
    voiceTimelenthDescription_->setFont(UIFont::systemFontOfSize(14));
    voiceTimelenthDescription_->setTextColor(UIColor::rgba(0, 0, 0));
    voiceTimelenthDescription_->setLineBreakMode(UILineBreakMode::middleTruncation);
    if (controlType_ == kTypeOwn) voiceTimelenthDescription_->setTextAlignment(UITextAlignment::right);

    addSubview(icon_);
    addSubview(playState_);
    addSubview(voiceTimelenthDescription_);
    addSubview(spinner);
    layoutParts();
    NotificationCenter::defaultCenter().addObserver(this, AudioPlayer::kDecodingDidChangeNotification,
                                                    [this](const Notification& notification) {
                                                        const auto* file = std::any_cast<std::filesystem::path>(&notification.object());
                                                        // The notification may concern another chip's
                                                        // recording. The cast gives null for an object that
                                                        // is no path, and both cases are passed over.
                                                        if (!file || *file != cachePath()) return;
                                                        showDecoding();
                                                        showPlayedMark();
                                                    });
}

void HVUIVoiceControl::setFrame(Rect frame) {
    UIView::setFrame(frame);
    layoutParts();
}

void HVUIVoiceControl::layoutParts() {
    // A frame may be set before the views are made; initWithControlType() lays them out
    // afterwards.
    if (!icon_) return;
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    if (controlType_ == kTypePlain) {
        // The dot stands near the upper right rather than level with the middle: in a chip 200
        // wide and 34 high it is at (180, 4).
        playState_->setFrame({{w - 20, (h - 26) / 2}, {kPlainDotSide, kPlainDotSide}});
        playState_->setAutoresizingMask(flexibleLeftMargin);
        icon_->setFrame({{20, (h - kPlainIconHeight) / 2}, {kPlainIconWidth, kPlainIconHeight}});
        voiceTimelenthDescription_->setFrame({{80, (h - kLabelHeight) / 2}, {w - 90, kLabelHeight}});
    } else {
        const bool own = controlType_ == kTypeOwn;
        // The user's own chip is the mirror of a received one. At 200 by 34 its dot is at x 3, its
        // label runs from 10 to 150 and its icon starts at 160; a received chip has the icon at
        // 10, the label from 50 and the dot at 187.
        playState_->setFrame({{own ? 3.0 : w - 13, (h - kDotSide) / 2}, {kDotSide, kDotSide}});
        playState_->setAutoresizingMask(own ? flexibleRightMargin : flexibleLeftMargin);
        icon_->setFrame({{own ? w - 40 : 10.0, (h - kIconSide) / 2}, {kIconSide, kIconSide}});
        voiceTimelenthDescription_->setFrame({{own ? 10.0 : 50.0, (h - kLabelHeight) / 2}, {w - 60, kLabelHeight}});
    }
    spinner()->setCenter(icon_->center());
}

std::filesystem::path HVUIVoiceControl::cachePath() const { return CoreUtils::getDocFileNameWithResInfo(resourceInfo()); }

void HVUIVoiceControl::setVoiceTime() { voiceTimelenthDescription_->setText(VoiceConverter::armSecondsFullPath(cachePath())); }

// More than a query: for an open chip whose file is missing it calls downloadFile() when the
// resource is already downloading or the MIME type is a voice type. Do not call it just to look at
// the state; fileState() does that.
int HVUIVoiceControl::checkFileState() {
    if (action() != kActionOpen || isInDocumentCache()) return kOnDevice;
    if ((!resourceId().empty() && ResourceManager::getInstance()->isInDownloading(resourceId())) ||
        CoreUtils::isVoiceWithMimeType(mimeType())) {
        downloadFile();
        return kDownloading;
    }
    return kNotOnDevice;
}

void HVUIVoiceControl::setFileState(int state) {
    // The base class goes first, because showDecoding() below reads fileState() and must see the
    // new state.
    HVUIFileControl::setFileState(state);
    if (state == kOnDevice) setVoiceTime();
    AudioPlayer::getInstance()->checkPlaying(cachePath(), icon_);
    showPlayedMark();
    showDecoding();
}

// A tap first brings the chip in line with the real state of the file. If the chip still showed
// another state, the tap only corrects that; playing, or fetching a file that is not loaded by
// itself, takes a tap on a chip already showing the right state.
void HVUIVoiceControl::openFile() {
    switch (checkFileState()) {
        case kDownloading:
            // checkFileState() has already called downloadFile(), so only the display is left to
            // change.
            if (fileState() != kDownloading) setFileState(kDownloading);
            break;
        case kOnDevice:
            if (fileState() != kOnDevice) {
                setFileState(kOnDevice);
            } else if (isInDocumentCache()) {
                AudioPlayer::getInstance()->togglePlaySound(cachePath(), icon_);
                showPlayedMark();
            }
            break;
        default:
            if (fileState() != kNotOnDevice) {
                setFileState(kNotOnDevice);
            } else {
                downloadFile();
            }
            break;
    }
}

void HVUIVoiceControl::showDecoding() {
    if (AudioPlayer::getInstance()->isDecoding(cachePath())) {
        spinner()->startAnimating();
    } else if (fileState() != kDownloading) {
        spinner()->stopAnimating();
    }
}

// The immutable flag of the cached file stands for "played", so the mark belongs to the file and
// not to this view.
void HVUIVoiceControl::showPlayedMark() { playState_->setHidden(CoreUtils::isFileImmutable(cachePath())); }

}  // namespace quenta
