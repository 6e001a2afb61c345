/*
 * Builds and drives a file chip whose look follows one state value: not on device, on device or
 * downloading. The init functions construct the chip, then build makes the views, fills them and
 * picks the first state. From then on checkFileState works out the real state from the document
 * cache and the running downloads, and setFileState turns a state into icon, spinner and bar. A
 * tap on an open chip goes through openFile, which may start downloadFile, and the request's
 * answers come back to onProgress, onResponse or onError. The resource id ties the chip to its
 * upload listener, cache entry and download.
 */
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"

#include "Core/Business/HVGetResourceRequest.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIProgressView.h"
#include "iPhone/UI/CustomUIkit/HVUIFileType.h"

namespace quenta {

namespace {

constexpr Size kOpenChipSize{200, 50};
constexpr Size kSelectChipSize{150, 50};
constexpr Size kIconSize{26, 33};
constexpr double kLabelX = 40;
// The 40 to the left of the labels plus 10 left free at the right, so a chip 200 wide has labels
// 150 wide.
constexpr double kLabelMargin = 50;
constexpr double kNameHeight = 16;
constexpr double kSizeHeight = 14;
constexpr double kMenuAboveTouch = 30;
constexpr const char* kIconNone = "ic_file_download.png";
constexpr const char* kIconDownloading = "ic_file.png";
const UIColor kOpenNameColour = UIColor::rgba(0, 0, 1);
const UIColor kSelectNameColour = UIColor::rgba(0, 0, 0);
const UIColor kSizeColour = UIColor::white(2.0 / 3);
const UIColor kTransparent = UIColor::rgba(0, 0, 0, 0);

// The download kinds "0", "1" and "2" are picture copies; a document's short type never is one.
std::optional<std::string> documentKind(const std::string& shortType) {
    // With no MIME type, a file named "notes.1" has the extension "1", which would otherwise be
    // taken for a picture copy, so no kind is passed on.
    if (shortType == ResourceManager::kTypeImage || shortType == ResourceManager::kTypeMessageImage ||
        shortType == ResourceManager::kTypeAvatar) {
        return std::nullopt;
    }
    return shortType;
}

}  // namespace

// Creation ---------------------------------------------------------------------------------------

HVUIFileControl::HVUIFileControl(int action)
    : UIButton({{0, 0}, action == kActionOpen ? kOpenChipSize : kSelectChipSize}), action_(action) {}

std::shared_ptr<HVUIFileControl> HVUIFileControl::initWithAction(int action, const HVModelDocument& document) {
    // The shared_ptr must own the chip before build runs: build may join a running download, and
    // downloadFile calls shared_from_this. Running build after the constructor also lets a
    // subclass's virtual steps take effect.
    std::shared_ptr<HVUIFileControl> chip(new HVUIFileControl(action));
    chip->build(document);
    return chip;
}

std::shared_ptr<HVUIFileControl> HVUIFileControl::initWithActionFileNameAndSize(int action, const std::string& fileName,
                                                                                const std::string& size) {
    HVModelDocument document;
    document.documentName = fileName;
    document.showSize = size;
    return initWithAction(action, document);
}

void HVUIFileControl::build(const HVModelDocument& document) {
    setBackgroundColor(UIColor::white(1));
    setResourceId(document.resourceId.value_or(""));
    const double height = bounds().size.height;
    const double width = bounds().size.width;
    iconView_ = std::make_shared<UIImageView>(Rect{{10, (height - kIconSize.height) / 2}, kIconSize});
    addSubview(iconView_);
    nameLabel_ = std::make_shared<UILabel>();
    sizeLabel_ = std::make_shared<UILabel>();
    addSubview(nameLabel_);
    addSubview(sizeLabel_);
    layoutLabels();
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner_->setBounds({{0, 0}, {20, 20}});
    spinner_->setCenter(iconView_->center());
    addSubview(spinner_);
    progressBar_ = std::make_shared<UIProgressView>(UIProgressView::Style::standard, Rect{{10, height - 10}, {width - 20, 10}});
    progressBar_->setHidden(true);
    addSubview(progressBar_);
    iconNone_ = UIImage::imageNamed(kIconNone);
    iconDownLoading_ = UIImage::imageNamed(kIconDownloading);

    // The labels must exist by now, because the setters skip missing ones. The MIME type comes
    // after the name so that its file type replaces the one guessed from the extension.
    setFileName(document.documentName.value_or(""));
    setFileSize(document.showSize.value_or(""));
    setMimeType(document.mimeType.value_or(""));
    nameLabel_->setBackgroundColor(kTransparent);
    nameLabel_->setFont(UIFont::systemFontOfSize(14));
    nameLabel_->setLineBreakMode(UILineBreakMode::middleTruncation);
    sizeLabel_->setTextColor(kSizeColour);
    sizeLabel_->setBackgroundColor(kTransparent);
    sizeLabel_->setFont(UIFont::systemFontOfSize(12));

    if (action_ == kActionOpen) {
        nameLabel_->setTextColor(kOpenNameColour);
        addTarget(this, [this](UIControl&) { openFile(); }, touchUpInside);
        // Needs the id, name and MIME type set above, which the cache lookup uses, and the icons,
        // which setFileState shows.
        setFileState(checkFileState());
    } else {
        nameLabel_->setTextColor(kSelectNameColour);
        addTarget(this, [this](UIControl&) { selectFile(); }, touchUpInside);
        setFileState(kOnDevice);
    }
    // The listener was registered with the resource id at the top of build, but is pointed at the
    // chip here, once the progress bar exists.
    listenerRef_->setDelegate(this);
}

// Must come before the first setFileState, which uses both views without a null check, while
// missing labels and a missing progress bar are tolerated.
void HVUIFileControl::adoptStateViews(std::shared_ptr<UIImageView> iconView,
                                      std::shared_ptr<UIActivityIndicatorView> spinner) {
    iconView_ = std::move(iconView);
    spinner_ = std::move(spinner);
}

// The listener holds a plain pointer to the chip and is shared with the resource manager, so it is
// cleared here in case it outlives the chip.
HVUIFileControl::~HVUIFileControl() {
    if (!resourceId_.empty()) ResourceManager::getInstance()->unregisterUploadingListener(resourceId_, listenerRef_);
    listenerRef_->setDelegate(nullptr);
    releaseRequest();
}

// Names and types ----------------------------------------------------------------------------------

void HVUIFileControl::setResourceId(const std::string& resourceId) {
    // Unregisters under the old id before that id is overwritten. An empty id stands for no
    // resource and is not registered.
    if (!resourceId_.empty()) ResourceManager::getInstance()->unregisterUploadingListener(resourceId_, listenerRef_);
    resourceId_ = resourceId;
    if (!resourceId_.empty()) ResourceManager::getInstance()->registerUploadingListener(resourceId_, listenerRef_);
}

void HVUIFileControl::setFileName(const std::string& fileName) {
    // The same name again keeps an icon chosen by MIME type. An empty description still goes
    // through, so a new chip with an empty name gets its icon too.
    if (fileName == fileName_ && !description_.empty()) return;
    fileName_ = fileName;
    // "a//b//report.doc" is shown as "report.doc", while fileName_ keeps the whole string for the
    // cache lookup and attachmentName.
    const size_t cut = fileName.rfind("//");
    description_ = cut == std::string::npos ? fileName : fileName.substr(cut + 2);
    if (nameLabel_) nameLabel_->setText(description_);
    fileType_ = HVUIFileType::fromFileName(description_);
    setFileIconWithType(fileType_);
}

void HVUIFileControl::setMimeType(const std::string& mimeType) {
    if (mimeType.empty() || mimeType == mimeType_) return;
    mimeType_ = mimeType;
    // A MIME type unknown to HVUIFileType gives 0, which also replaces the type found from the
    // name.
    fileType_ = HVUIFileType::fromMimeType(mimeType);
    setFileIconWithType(fileType_);
}

void HVUIFileControl::setFileIconWithType(int type) {
    // The type affects just the on-device icon; the other two states keep their own pictures.
    setIconExist(UIImage::imageNamed(HVUIFileType::iconName(type, action_ == kActionOpen)));
}

void HVUIFileControl::setFileSize(const std::string& size) {
    fileSize_ = size;
    if (sizeLabel_) sizeLabel_->setText(size);
}

// "report.doc" with the size text "12 KB" gives "report.doc,12 KB".
std::string HVUIFileControl::attachmentName() const { return fileName_ + "," + fileSize(); }

std::string HVUIFileControl::getExtension() const {
    const std::string shortType = CoreUtils::getTypeByMime(mimeType_);
    return shortType.empty() ? CoreUtils::getExtensionFromFileName(fileName_) : shortType;
}

// Refilling ---------------------------------------------------------------------------------------

void HVUIFileControl::addFile(const HVModelDocument& document) {
    setFileName(document.documentName.value_or(""));
    setFileSize(document.showSize.value_or(""));
    setResourceId(document.resourceId.value_or(""));
    setMimeType(document.mimeType.value_or(""));
    // Comes last because the state depends on the id, name and MIME type set above.
    updateState();
}

void HVUIFileControl::addFileSizeResourceId(const std::string& fileName, const std::string& size,
                                            const std::string& resourceId) {
    setFileName(fileName);
    setFileSize(size);
    setResourceId(resourceId);
}

void HVUIFileControl::addFileWithName(const std::string& fileName, const std::string& size) {
    setResourceId("");
    // Cleared directly, since setMimeType ignores an empty string. A type left from the previous
    // file would go on deciding getExtension and resourceInfo.
    mimeType_.clear();
    setFileName(fileName);
    setFileSize(size);
    updateState();
}

void HVUIFileControl::updateState() { setFileState(checkFileState()); }

// States ------------------------------------------------------------------------------------------

void HVUIFileControl::setFileState(int state) {
    fileState_ = state;
    // Stops the spinner for every state first, so that leaving kDownloading needs no step of its
    // own. A value other than the three states is shown as not on device.
    spinner_->stopAnimating();
    if (progressBar_) progressBar_->setHidden(state != kDownloading);
    if (state == kDownloading) {
        iconView_->setImage(iconDownLoading_);
        spinner_->startAnimating();
    } else if (state == kOnDevice) {
        iconView_->setImage(iconExist_);
    } else {
        iconView_->setImage(iconNone_);
    }
}

void HVUIFileControl::setIconExist(std::shared_ptr<UIImage> icon) {
    iconExist_ = std::move(icon);
    // The icon setters store the picture and redraw if it belongs to the current state; otherwise
    // it appears at the next matching setFileState.
    if (fileState_ == kOnDevice) iconView_->setImage(iconExist_);
}

void HVUIFileControl::setIconNone(std::shared_ptr<UIImage> icon) {
    iconNone_ = std::move(icon);
    if (fileState_ != kOnDevice && fileState_ != kDownloading) iconView_->setImage(iconNone_);
}

void HVUIFileControl::setIconDownloading(std::shared_ptr<UIImage> icon) {
    iconDownLoading_ = std::move(icon);
    if (fileState_ == kDownloading) iconView_->setImage(iconDownLoading_);
}

HVResourceInfo HVUIFileControl::resourceInfo() const {
    HVResourceInfo info;
    info.setResID(resourceId_);
    info.setResMimeType(mimeType_);
    info.setResName(fileName_);
    return info;
}

bool HVUIFileControl::isInDocumentCache() const {
    return CoreUtils::fileIsExist(CoreUtils::getDocFileNameWithResInfo(resourceInfo()));
}

int HVUIFileControl::checkFileState() {
    // The cache is asked before the download list, so a file already present counts as on device
    // even while a download of it runs.
    if (action_ != kActionOpen || isInDocumentCache()) return kOnDevice;
    if (!resourceId_.empty() && ResourceManager::getInstance()->isInDownloading(resourceId_)) {
        // More than a query: joining the running download creates this chip's own request and sets
        // the shown state. downloadFile does not call back here, so there is no loop.
        downloadFile();
        return kDownloading;
    }
    return kNotOnDevice;
}

// Taps --------------------------------------------------------------------------------------------

void HVUIFileControl::openFile() {
    // Compares the real state with the shown one. When they differ, the tap just corrects the
    // display; when they agree, it acts. If the file arrived while the chip showed 0, the first
    // tap sets 1 and the second calls showDocument. If a file shown as present has gone, the first
    // tap sets 0 and the second downloads.
    switch (checkFileState()) {
        case kDownloading:
            if (fileState_ != kDownloading) setFileState(kDownloading);
            break;
        case kOnDevice:
            if (fileState_ != kOnDevice) {
                setFileState(kOnDevice);
                break;
            }
            if (actions_.showDocument) actions_.showDocument(*this);
            break;
        default:
            if (fileState_ != kNotOnDevice) {
                setFileState(kNotOnDevice);
            } else {
                downloadFile();
            }
            break;
    }
}

void HVUIFileControl::downloadFile() {
    // One request at a time: while request_ is set, another call merely shows the downloading
    // state again. releaseRequest makes a new download possible.
    if (!request_) {
        // The answers hold the chip weakly, because the chip owns them and a strong reference
        // would form a cycle that keeps both alive.
        std::weak_ptr<HVUIFileControl> weak = std::static_pointer_cast<HVUIFileControl>(shared_from_this());
        answers_ = std::make_shared<NSGetResourceDelegate>();
        answers_->onResponse = [weak](const Bytes&) {
            if (auto self = weak.lock()) self->onResponse();
        };
        answers_->onError = [weak](const std::string&) {
            if (auto self = weak.lock()) self->onError();
        };
        answers_->onProgress = [weak](int32_t percentage) {
            if (auto self = weak.lock()) self->onProgress(percentage);
        };
        request_ = std::make_shared<HVGetResourceRequest>(resourceId_, documentKind(getExtension()));
        request_->setDelegate(answers_);
        request_->startAsyn();
    }
    setFileState(kDownloading);
}

void HVUIFileControl::selectFile() {
    if (actions_.chooseDocument) actions_.chooseDocument(*this);
}

void HVUIFileControl::showMenu(UIGestureRecognizer& recognizer) {
    // A long press reports several states; acting on the first alone opens the menu once per
    // press.
    if (recognizer.state() != UIGestureRecognizer::State::began) return;
    const double touchY = recognizer.locationInView(this).y;
    auto& menu = UIMenuController::sharedMenuController();
    // The menu is shared, so items set by another view are removed first.
    menu.setMenuItems({});
    // An empty rectangle at the chip's middle, 30 above the finger: a touch at y 40 puts the
    // target at y 10.
    menu.setTargetRect({{bounds().size.width / 2, touchY - kMenuAboveTouch}, {0, 0}}, shared_from_this());
    menu.setMenuVisible(true, true);
}

// Answers -----------------------------------------------------------------------------------------

void HVUIFileControl::onProgress(int percentage) {
    if (!progressBar_) return;
    // Uploads report here too, so the bar can show without fileState_ being kDownloading. The next
    // setFileState hides it again unless that state is set.
    progressBar_->setHidden(false);
    progressBar_->setProgress(percentage / 100.0);
}

void HVUIFileControl::onResponse() {
    const auto keep = shared_from_this();
    // The received bytes are not used: the cache decides, so an answer that left no file there
    // puts the chip back to not on device.
    setFileState(isInDocumentCache() ? kOnDevice : kNotOnDevice);
    releaseRequest();
}

void HVUIFileControl::onError() {
    const auto keep = shared_from_this();
    setFileState(kNotOnDevice);
    releaseRequest();
}

void HVUIFileControl::releaseRequest() {
    // Detached before it is dropped, so a request still held elsewhere no longer reports to this
    // chip.
    if (request_) request_->setDelegate(nullptr);
    request_.reset();
    answers_.reset();
}

// Layout ------------------------------------------------------------------------------------------

void HVUIFileControl::setFrame(Rect frame) {
    UIView::setFrame(frame);
    // Runs after the base call because it reads the new bounds. The icon, spinner and bar keep the
    // places build gave them.
    layoutLabels();
}

void HVUIFileControl::layoutLabels() {
    if (!nameLabel_) return;
    const double width = bounds().size.width;
    // In a chip 50 high the top is 8.5: the name fills 8.5 to 24.5 and the size 25.5 to 39.5, just
    // above the progress bar at 40.
    const double top = (bounds().size.height - kIconSize.height) / 2;
    nameLabel_->setFrame({{kLabelX, top}, {width - kLabelMargin, kNameHeight}});
    sizeLabel_->setFrame({{kLabelX, top + 17}, {width - kLabelMargin, kSizeHeight}});
}

}  // namespace quenta
