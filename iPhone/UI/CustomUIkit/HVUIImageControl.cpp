/*
 * Shows one picture from a resource id, a local file or a web address, with a tap button over it.
 * Ids and files go through loadFromFileOrServer, addresses through reloadImageFromURL; downloads
 * end in answered or onError, and display alone hands the picture to the image view. The image
 * type picks a row of kTypes, which sets the cached copy, the download kind, the default picture
 * and the loading and pressed looks. Choose the type before the source, because the cache file
 * name follows the type in force when it is worked out.
 */
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <tuple>

#include "Core/Business/HVGetResourceRequest.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/ImageHelper.h"
#include "Core/Utils/ImageHelperCategories.h"
#include "Core/Utils/MyURLCache.h"
#include "Core/Utils/SafeFileName.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Net/HTTPGet.h"
#include "Platform/Net/HTTPGetRequest.h"
#include "Platform/UIKit/CircularProgressView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageButton.h"

namespace quenta {

namespace {

// Marks a style that a type leaves alone: type 10, for one, keeps the loading and pressed looks
// set before it.
constexpr int kUnchanged = -1;
constexpr double kCaptionHeight = 13;
constexpr double kSpinnerSide = 25;
constexpr double kProgressSide = 50;
// Both the side length from which a full-size picture is rescaled and the length its shorter side
// then gets.
constexpr double kRescaleSide = 1024;
constexpr double kPressedShrink = 0.9;
constexpr Size kAlbumThumbnailSize{75, 75};
constexpr const char* kFailurePicture = "download_failed.png";
const UIColor kAlbumGrey = UIColor::white(0.8);

// One grey picture for every tile waiting for its thumbnail, so that drawing keeps one scaled copy
// of it for all of them. Main thread only, as the controls.
const std::shared_ptr<UIImage>& greyTile() {
    static const auto tile = PureColor::imageWithColor(kAlbumGrey);
    return tile;
}
const UIColor kHighlightTint = UIColor::white(0.5, 0.6);

// What setImageDefault does while there is no picture: keep leaves the view as it is, clear
// empties it. grey also marks the album tile, with its fixed size, its clipping and no failure
// picture on an error.
enum class DefaultPicture { keep, clear, named, grey };

// What choosing an image type sets.
struct TypeLook {
    int rule;  // 0 the 200-pixel copy, 1 full size, 2 the 96-pixel copy
    const char* restype;
    int loadingStyle;
    int highLightStyle;
    UIViewContentMode contentMode;
    DefaultPicture defaultPicture;
    const char* defaultName;
    bool rounded;
};

using Mode = UIViewContentMode;
using Pic = DefaultPicture;
// Type 0 pairs the 200-pixel file with the 200-pixel download, so what it downloads is what it reads.
constexpr std::array<TypeLook, HVUIImageControl::kTypeCount> kTypes{{
    {0, "2", kUnchanged, kUnchanged, Mode::scaleAspectFit, Pic::keep, nullptr, false},
    {1, "1", 1, kUnchanged, Mode::scaleAspectFit, Pic::clear, nullptr, false},
    {0, "2", 1, kUnchanged, Mode::scaleAspectFit, Pic::keep, nullptr, false},
    {2, "0", 2, 1, Mode::scaleAspectFit, Pic::named, "f00.png", true},
    {2, "0", 2, 1, Mode::scaleToFill, Pic::named, "group_chat.png", true},
    {2, "0", 2, 1, Mode::scaleToFill, Pic::named, "groupchat02.png", true},
    {0, "2", kUnchanged, 2, Mode::scaleAspectFill, Pic::grey, nullptr, false},
    {2, "0", 2, 1, Mode::scaleToFill, Pic::named, "group_chat2.png", true},
    {2, "0", 2, 1, Mode::scaleToFill, Pic::named, "qnAngel.png", true},
    {2, "0", 2, 1, Mode::scaleToFill, Pic::named, "callBoard.png", true},
    {2, "0", kUnchanged, kUnchanged, Mode::scaleToFill, Pic::named, "btn_qnFigure.png", false},
    {2, "0", 2, 1, Mode::scaleToFill, Pic::named, "conference_icon.png", true},
    {2, "0", kUnchanged, kUnchanged, Mode::scaleToFill, Pic::named, "btn_qnFigure2.png", false},
    {2, "0", 2, 1, Mode::scaleAspectFit, Pic::named, "f00.png", true},
}};

// A type outside the table, such as -1 or kTypeCount, gets row 0. imageType_ keeps the number as
// it was given, so the table must be read through here.
const TypeLook& lookOf(int imageType) {
    return kTypes[imageType >= 1 && imageType < HVUIImageControl::kTypeCount ? imageType : 0];
}

// A resource id becomes a file name and a request to the service: only one plain file name is
// accepted.
bool isUsableResourceID(const std::string& resourceID) {
    // An id that SafeFileName would alter is refused, not repaired, since the same id is also sent
    // to the service.
    return !resourceID.empty() && SafeFileName::from(resourceID) == resourceID;
}

// Guards the pointer only. Callers get their own shared_ptr, so a cache still in use outlives a
// reset.
std::mutex sharedCacheMutex;
std::shared_ptr<MyURLCache> sharedCache;

}  // namespace

// Creation ---------------------------------------------------------------------------------------

HVUIImageControl::HVUIImageControl(Rect frame) : UIView(frame) {}

// build runs once a shared_ptr owns the control. The loads that the setters start call
// shared_from_this, which throws without an owner.
std::shared_ptr<HVUIImageControl> HVUIImageControl::initWithFrame(Rect frame) {
    std::shared_ptr<HVUIImageControl> control(new HVUIImageControl(frame));
    control->build();
    return control;
}

std::shared_ptr<HVUIImageControl> HVUIImageControl::initWithFrameAndImageType(Rect frame, int imageType) {
    auto control = initWithFrame(frame);
    control->setImageType(imageType);
    return control;
}

std::shared_ptr<HVUIImageControl> HVUIImageControl::initWithFrameImageTypeAndFileName(Rect frame, int imageType,
                                                                                      const std::string& fileName) {
    auto control = initWithFrameAndImageType(frame, imageType);
    control->setFileName(fileName);
    return control;
}

std::shared_ptr<HVUIImageControl> HVUIImageControl::initWithFrameImageTypeAndResourceID(
    Rect frame, int imageType, const std::string& resourceID) {
    // The type must come before the id: setResourceID works out the cache file by the rule that
    // the type sets.
    auto control = initWithFrameAndImageType(frame, imageType);
    control->setResourceID(resourceID);
    return control;
}

std::shared_ptr<HVUIImageControl> HVUIImageControl::initWithFrameImageTypeAndURL(Rect frame, int imageType,
                                                                                 const std::string& url) {
    auto control = initWithFrameAndImageType(frame, imageType);
    control->setURL(url);
    return control;
}

void HVUIImageControl::build() {
    // The views are stacked in the order they are added: picture, button, loading view. The
    // loading view lies on top but takes no touches, so taps still reach the button.
    const Rect whole{{0, 0}, bounds().size};
    constexpr unsigned kFollowSize = flexibleWidth | flexibleHeight;
    imageView_ = std::make_shared<UIImageView>(whole);
    imageView_->setAutoresizingMask(kFollowSize);
    addSubview(imageView_);
    button_ = std::make_shared<HVUIImageButton>(whole);
    button_->setAutoresizingMask(kFollowSize);
    button_->addTarget(this, [this](UIControl&) { imageClick(); }, UIControl::touchUpInside);
    addSubview(button_);
    loadingView_ = std::make_shared<UIView>();
    loadingView_->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    loadingView_->setAlpha(0);
    loadingView_->setUserInteractionEnabled(false);
    addSubview(loadingView_);
    // There is no source yet, so this loads nothing. It has to follow the views above because it
    // sets the content mode of imageView_.
    setImageType(0);
    listenerRef_->setDelegate(this);
}

// The listener was given a bare pointer to this control, so it is taken off the manager and
// cleared before the members go. resetRequest then silences whatever is still loading.
HVUIImageControl::~HVUIImageControl() {
    unregisterUploadListener();
    listenerRef_->setDelegate(nullptr);
    resetRequest();
}

// Sources -----------------------------------------------------------------------------------------

const std::string& HVUIImageControl::resourceID() {
    // Id and file name are each worked out from the other when needed, so code that changes one
    // must clear or replace the other, or the old pair lives on. An id taken from a path passes
    // the same check as one set by a caller.
    if (resourceID_.empty() && !fileName_.empty()) {
        resourceID_ = CoreUtils::getResIDfromImgPath(fileName_).value_or("");
        if (!isUsableResourceID(resourceID_)) resourceID_.clear();
    }
    return resourceID_;
}

const std::string& HVUIImageControl::fileName() {
    if (fileName_.empty() && !resourceID_.empty()) fileName_ = cacheFileOf(resourceID_);
    return fileName_;
}

// Follows fileNameRule_ as it stands at the call. An unusable id gives an empty path, which
// loadFromFileOrServer treats as having no file.
std::string HVUIImageControl::cacheFileOf(const std::string& resourceID) const {
    if (!isUsableResourceID(resourceID)) return {};
    switch (fileNameRule_) {
        case FileNameRule::fullSize:
            return CoreUtils::getNormalImgWithResID(resourceID).string();
        case FileNameRule::headerCopy:
            return CoreUtils::getHeaderFileNameWithResID(resourceID).string();
        case FileNameRule::messageCopy:
            break;
    }
    return CoreUtils::getMsgImgWithResID(resourceID).string();
}

std::string HVUIImageControl::restype() const { return lookOf(imageType_).restype; }

// An unusable id counts as empty and leads to the default picture. For a new id the old request
// and listener go first, so that no late answer for the old one is shown under the new one.
// Setting the same id again only repeats the load.
void HVUIImageControl::setResourceID(const std::string& resourceID) {
    const std::string usable = isUsableResourceID(resourceID) ? resourceID : std::string();
    if (usable != resourceID_) {
        hideloadingView();
        resetRequest();
        unregisterUploadListener();
        resourceID_ = usable;
        url_.clear();
        fileName_ = cacheFileOf(resourceID_);
        if (!resourceID_.empty()) registerUploadListener(resourceID_);
    }
    loadFromFileOrServer();
}

void HVUIImageControl::setFileName(const std::string& fileName) {
    if (fileName != fileName_) {
        hideloadingView();
        resetRequest();
        fileName_ = fileName;
        url_.clear();
        resourceID_.clear();
        // Called for its side effect: it fills resourceID_ from the path, so that a missing file
        // can still be fetched from the server.
        resourceID();
    }
    loadFromFileOrServer();
}

void HVUIImageControl::setURL(const std::string& url) {
    if (url != url_) {
        hideloadingView();
        resetRequest();
        url_ = url;
        resourceID_.clear();
        fileName_.clear();
    }
    // The type's default comes first and stays if the address is empty or is not a web address; a
    // cached picture replaces it at once.
    setImageDefault();
    if (!url_.empty()) reloadImageFromURL();
}

void HVUIImageControl::registerUploadListener(const std::string& resourceID) {
    ResourceManager::getInstance()->registerUploadingListener(resourceID, listenerRef_);
    // Kept apart from resourceID_, which may have changed by the time the listener is taken off.
    registeredID_ = resourceID;
}

void HVUIImageControl::unregisterUploadListener() {
    if (registeredID_.empty()) return;
    ResourceManager::getInstance()->unregisterUploadingListener(registeredID_, listenerRef_);
    registeredID_.clear();
}

// Loading -----------------------------------------------------------------------------------------

void HVUIImageControl::loadFromFileOrServer() {
    // A local file that decodes saves the request. A missing or unreadable one counts as no file,
    // and the server is asked.
    const std::string& file = fileName();
    if (auto image = file.empty() ? nullptr : UIImage::imageWithContentsOfFile(file)) {
        setImage(std::move(image));
        return;
    }
    setImageDefault();
    reloadImageFromServer();
}

void HVUIImageControl::reloadImage() {
    // The address goes first. The sources do not compete, because setURL empties id and file name,
    // and the other two setters empty url_ when they bring a new source.
    if (!url_.empty()) {
        reloadImageFromURL();
    } else {
        loadFromFileOrServer();
    }
}

void HVUIImageControl::reloadImageFromServer() {
    const std::string id = resourceID();
    // One request at a time: a call made while one is running is ignored, so a change of source
    // has to go through resetRequest first.
    if (id.empty() || resourceRequest_) return;
    showLoadingView();
    // The callbacks hold the control weakly, so a running download does not keep a dropped control
    // alive; its answer then goes nowhere.
    std::weak_ptr<HVUIImageControl> weak = std::static_pointer_cast<HVUIImageControl>(shared_from_this());
    resourceAnswers_ = std::make_shared<NSGetResourceDelegate>();
    resourceAnswers_->onResponse = [weak](const Bytes& data) {
        if (auto self = weak.lock()) self->onResponse(data);
    };
    resourceAnswers_->onError = [weak](const std::string&) {
        if (auto self = weak.lock()) self->onError();
    };
    resourceAnswers_->onProgress = [weak](int32_t percentage) {
        if (auto self = weak.lock()) self->onProgress(percentage);
    };
    resourceRequest_ = std::make_shared<HVGetResourceRequest>(id, restype());
    resourceRequest_->setDelegate(resourceAnswers_);
    resourceRequest_->startAsyn();
}

void HVUIImageControl::reloadImageFromURL() {
    if (!HTTPGet::isWebAddress(url_)) return;
    const auto cache = getSharedURLCache();
    // A cached answer is used only if it decodes; otherwise the address is fetched again.
    if (const auto cached = cache->cachedResponseForRequest(URLRequest{url_, {}})) {
        if (auto image = UIImage::imageWithData(cached->data)) {
            setImage(std::move(image));
            return;
        }
    }
    if (httpRequest_) return;
    showLoadingView();
    std::weak_ptr<HVUIImageControl> weak = std::static_pointer_cast<HVUIImageControl>(shared_from_this());
    HTTPGetRequest::Delegate answers;
    answers.requestFinished = [weak](const CachedURLResponse& response) {
        if (auto self = weak.lock()) self->onHTTPFinished(response.data);
    };
    answers.requestFailed = [weak](const std::string&) {
        if (auto self = weak.lock()) self->onError();
    };
    answers.downloadProgress = [weak](double fraction) {
        auto self = weak.lock();
        if (self && self->progressView_) self->progressView_->setProgress(fraction);
    };
    httpRequest_ = std::make_shared<HTTPGetRequest>(url_);
    httpRequest_->setDelegate(std::move(answers));
    httpRequest_->setDownloadCache(cache);
    httpRequest_->startAsynchronous();
}

// Silences both kinds of request, so that no answer for an old source reaches the control. The
// resource request only loses its delegate here, while the HTTP request is also cancelled. The
// emptied pointers let the next load start.
void HVUIImageControl::resetRequest() {
    if (resourceRequest_) resourceRequest_->setDelegate(nullptr);
    resourceRequest_.reset();
    resourceAnswers_.reset();
    if (httpRequest_) httpRequest_->clearDelegatesAndCancel();
    httpRequest_.reset();
}

std::shared_ptr<MyURLCache> HVUIImageControl::getSharedURLCache() {
    std::lock_guard lock(sharedCacheMutex);
    if (!sharedCache) {
        sharedCache = std::make_shared<MyURLCache>(DataLocations::documents() / "res" / "URLCache");
        // Registered whenever a cache is made, with the address of sharedCache as its key. The
        // first call after a reset makes a new cache.
        ProcessState::addReset(&sharedCache, [] { resetSharedURLCache(); });
    }
    return sharedCache;
}

void HVUIImageControl::resetSharedURLCache() {
    std::lock_guard lock(sharedCacheMutex);
    sharedCache.reset();
}

// Looks only at what the cache lists and starts no download; an address that is not listed gives
// an empty path.
std::string HVUIImageControl::getLocalImgPathfromURL(const std::string& url) {
    const auto cache = getSharedURLCache();
    const auto entries = cache->responsesInfo();
    const auto found = entries.find(url);
    if (found == entries.end()) return {};
    return (cache->folder() / found->second.filename).string();
}

// Answers -----------------------------------------------------------------------------------------

void HVUIImageControl::onResponse(const Bytes& data) {
    // Keeps the control alive to the end of the method, as setImage may call the owner's
    // imageSizeChange, and the owner may let go of it there.
    const auto keep = shared_from_this();
    // Cleared before the picture is handled, so that a reload asked for by the owner's callback is
    // not ignored as a second request.
    resourceRequest_.reset();
    resourceAnswers_.reset();
    answered(UIImage::imageWithData(data));
}

void HVUIImageControl::onHTTPFinished(const Bytes& data) {
    const auto keep = shared_from_this();
    httpRequest_.reset();
    answered(UIImage::imageWithData(data));
}

void HVUIImageControl::answered(const std::shared_ptr<UIImage>& image) {
    // Read by imageClick: after a failure a tap loads again instead of going to the owner, unless
    // responseDelegateFirst_ is set.
    failed_ = !image;
    // Bytes that hold no picture the decoders read (a truncated file, other data, a picture over
    // their size limits) show the failure picture, whatever the type, instead of an empty frame.
    setImage(image ? image : UIImage::imageNamed(kFailurePicture));
    hideloadingView();
}

void HVUIImageControl::onError() {
    const auto keep = shared_from_this();
    failed_ = true;
    // Album tiles stay as they are on an error; the other types show the failure picture.
    if (lookOf(imageType_).defaultPicture != DefaultPicture::grey) setImage(UIImage::imageNamed(kFailurePicture));
    resetRequest();
    hideloadingView();
    // Has to follow setImage, which disables the control under disableWhenExist_. Without this
    // line the user could not tap to try again.
    setEnabled(true);
}

void HVUIImageControl::onProgress(int percentage) {
    showLoadingView();
    // Progress comes in whole percent and the ring takes a fraction: 40 becomes 0.4.
    if (progressView_) progressView_->setProgress(percentage / 100.0);
}

// Showing -----------------------------------------------------------------------------------------

std::shared_ptr<UIImage> HVUIImageControl::roundedCopy(const std::shared_ptr<UIImage>& image, Size size) {
    // The same picture (a shared default picture, mostly) at the same size is rounded once; an
    // entry whose picture is gone is never found again, as its key names the picture's address
    // only while the picture lives.
    struct Rounded {
        // Weak, so that the table does not keep source pictures alive. The lookup compares it with
        // the picture asked for, so a new picture at a reused address gets its own copy.
        std::weak_ptr<UIImage> source;
        std::shared_ptr<UIImage> copy;
    };
    constexpr size_t kKept = 64;
    static std::map<std::tuple<const UIImage*, double, double>, Rounded> rounded;
    const auto key = std::make_tuple(image.get(), size.width, size.height);
    if (const auto found = rounded.find(key); found != rounded.end() && found->second.source.lock() == image)
        return found->second.copy;
    auto copy = ImageHelper::getImageByRoundWithImage(image, size);
    // A full table is emptied as a whole, which bounds the copies kept; those still needed are
    // made again on demand.
    if (rounded.size() >= kKept) rounded.clear();
    rounded[key] = Rounded{image, copy};
    return copy;
}

bool HVUIImageControl::isRounded() const { return lookOf(imageType_).rounded; }

void HVUIImageControl::display(std::shared_ptr<UIImage> image) {
    // The same picture at the same size is already shown: rounding it again would only cost.
    const bool rounds = image && isRounded() && !bounds().size.isEmpty();
    if (image && image == shownImage_ && imageView_->image() && roundedForSize_ == (rounds ? bounds().size : Size{}))
        return;
    // Remembers the picture as given, not its rounded copy, so that layoutSubviews can round it
    // afresh for a new size. roundedForSize_ stays zero for a picture shown unrounded.
    shownImage_ = image;
    roundedForSize_ = {};
    imageView_->setHighlightedImage(nullptr);  // the pressed look is made from the picture shown
    if (rounds) {
        roundedForSize_ = bounds().size;
        image = roundedCopy(image, bounds().size);
    }
    imageView_->setImage(std::move(image));
}

void HVUIImageControl::setImage(std::shared_ptr<UIImage> image) {
    // Null leaves the present picture in place; emptying the view is left to setImageDefault.
    if (!image) return;
    if (imageType_ == 1) {
        const Size size = image->size();
        // The owner hears the size first and may resize the control; only without that callback
        // does autoResize_ do it. This must come before the rescale below, which is skipped when
        // the frame already has the picture's size.
        const auto owner = delegate();
        if (owner && owner->imageSizeChange) {
            owner->imageSizeChange(*this, size);
        } else if (autoResize_) {
            setFrame({frame().origin, size});
        }
        const bool large = size.width >= kRescaleSide || size.height >= kRescaleSide;
        if (!forceOrgImge_ && large && size != frame().size && !size.isEmpty()) {
            // The larger factor brings the shorter side to 1024 and keeps the proportions: 2048 by
            // 1536 gives max(0.5, 0.667) = 0.667, so about 1365 by 1024.
            const double factor = std::max(kRescaleSide / size.width, kRescaleSide / size.height);
            image = ImageHelper::imageFillSize(image, {size.width * factor, size.height * factor});
        }
    }
    display(std::move(image));
    // Takes away the white backing that setImageContentMode gave the album tile, now that a
    // picture is in.
    if (lookOf(imageType_).defaultPicture == DefaultPicture::grey) setBackgroundColor(std::nullopt);
    if (disableWhenExist_) setEnabled(false);
}

void HVUIImageControl::setImageDefault() {
    // Uses display, not setImage, so that a default picture neither reports its size to the owner
    // nor counts as an existing picture under disableWhenExist_.
    const TypeLook& look = lookOf(imageType_);
    switch (look.defaultPicture) {
        case DefaultPicture::clear:
            display(nullptr);
            break;
        case DefaultPicture::named:
            display(UIImage::imageNamed(look.defaultName));
            break;
        case DefaultPicture::grey:
            display(greyTile());
            break;
        case DefaultPicture::keep:
            break;
    }
    // With neither an id nor an address there is nothing a tap could load.
    if (disableWhenExist_ && resourceID().empty() && url_.empty()) setEnabled(false);
}

void HVUIImageControl::setImageType(int imageType) {
    const TypeLook& look = lookOf(imageType);
    fileNameRule_ = look.rule == 1 ? FileNameRule::fullSize : look.rule == 2 ? FileNameRule::headerCopy
                                                                              : FileNameRule::messageCopy;
    if (look.loadingStyle != kUnchanged) setLoadingStyle(look.loadingStyle);
    if (look.highLightStyle != kUnchanged) highLightStyle_ = look.highLightStyle;
    // Stored before the next two calls, which both look the type up. A file name worked out
    // earlier is kept, so the new rule counts from the next id on.
    imageType_ = imageType;
    setImageContentMode();
    reloadImage();
}

void HVUIImageControl::setImageContentMode() {
    const TypeLook& look = lookOf(imageType_);
    imageView_->setContentMode(look.contentMode);
    if (look.defaultPicture != DefaultPicture::grey) return;
    // Aspect fill lets a picture of other proportions spill over the tile, hence the clipping. The
    // bounds become 75 by 75 whatever frame the caller gave.
    imageView_->setClipsToBounds(true);
    setBackgroundColor(UIColor::white(1));
    setBounds({bounds().origin, kAlbumThumbnailSize});
}

void HVUIImageControl::setCustomImageView(std::shared_ptr<UIImageView> view) {
    if (customImageView_) customImageView_->removeFromSuperview();
    customImageView_ = std::move(view);
    if (!customImageView_) return;
    const auto& views = subviews();
    const auto at = std::find(views.begin(), views.end(), imageView_);
    // Goes just above the picture and below the button, which stays on top for taps: with picture,
    // button and loading view in the list, the index is 0 + 1.
    insertSubviewAtIndex(customImageView_, static_cast<size_t>(at - views.begin()) + 1);
}

const std::shared_ptr<UILabel>& HVUIImageControl::imageText() {
    if (imageText_) return imageText_;
    imageText_ = std::make_shared<UILabel>();
    imageText_->setFont(UIFont::boldSystemFontOfSize(9));
    imageText_->setTextColor(UIColor::white(1));
    imageText_->setTextAlignment(UITextAlignment::center);
    imageText_->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    imageText_->setHidden(true);
    const auto& views = subviews();
    const auto at = std::find(views.begin(), views.end(), imageView_);
    insertSubviewAtIndex(imageText_, static_cast<size_t>(at - views.begin()) + 1);
    layoutCaption();
    return imageText_;
}

void HVUIImageControl::setTextString(const std::optional<std::string>& text) {
    // imageText() makes the label if there is none, so imageText_ can be used right after it. No
    // value hides the label, while an empty string leaves it visible without text.
    imageText()->setText(text.value_or(""));
    imageText_->setHidden(!text.has_value());
}

// Taps and their look -------------------------------------------------------------------------------

void HVUIImageControl::setEnabled(bool enabled) {
    button_->setEnabled(enabled);
    setUserInteractionEnabled(enabled);
}

bool HVUIImageControl::isEnabled() const { return button_->isEnabled() && isUserInteractionEnabled(); }

void HVUIImageControl::setDisableWhenExist(bool disable) {
    disableWhenExist_ = disable;
    if (!disable) return;
    // Without a source there is nothing to tap for. Otherwise the reload decides: if it finds a
    // picture, setImage disables the control.
    if (resourceID().empty() && url_.empty()) setEnabled(false);
    reloadImage();
}

void HVUIImageControl::imageClick() {
    if (isLoading()) return;
    const auto owner = delegate();
    // The owner gets the tap if it has a callback and the last download did not fail, or if it
    // asked to go first. In the other cases the tap loads the picture again.
    if ((responseDelegateFirst_ || !failed_) && owner && owner->imageClick) {
        owner->imageClick(*this);
        return;
    }
    reloadImage();
}

void HVUIImageControl::setImageHighlight() {
    if (highLightStyle_ == 1) {
        // The tinted copy is made on the first press and reused until display clears it for
        // another picture.
        if (!imageView_->highlightedImage()) {
            imageView_->setHighlightedImage(PureColor::colorizeImage(imageView_->image(), kHighlightTint));
        }
        imageView_->setHighlighted(true);
    } else if (highLightStyle_ == 2) {
        // Shrinks the picture about its centre, a side of 75 to 67.5; deHighlightImage puts the
        // full bounds back.
        const Size full = bounds().size;
        imageView_->setBounds({{0, 0}, {full.width * kPressedShrink, full.height * kPressedShrink}});
    }
}

void HVUIImageControl::deHighlightImage() {
    if (highLightStyle_ == 1) {
        imageView_->setHighlighted(false);
        imageView_->setNeedsDisplay();
    } else if (highLightStyle_ == 2) {
        imageView_->setBounds({{0, 0}, bounds().size});
    }
}

// Loading indicator and layout ----------------------------------------------------------------------

void HVUIImageControl::setLoadingStyle(int style) {
    if (style == loadingStyle_) return;
    loadingStyle_ = style;
    // Sizes loadingView_ for the new style first, because a new indicator takes its size from it.
    refreshLoadingView();
    if (style == 2) {
        if (!spinner_) {
            spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
            spinner_->setAutoresizingMask(flexibleWidth | flexibleHeight);
            loadingView_->addSubview(spinner_);
            setSpinnerStyle(spinnerStyle_);  // a style set before the spinner existed
        }
        if (progressView_) progressView_->setHidden(true);
        loadingView_->setHidden(false);
    } else if (style == 1) {
        if (!progressView_) {
            progressView_ = std::make_shared<CircularProgressView>(Rect{{0, 0}, loadingView_->bounds().size});
            progressView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
            loadingView_->addSubview(progressView_);
        }
        progressView_->setHidden(false);
        if (spinner_) spinner_->setHidden(true);
        loadingView_->setHidden(false);
    } else {
        loadingView_->setHidden(true);
    }
}

void HVUIImageControl::setSpinnerStyle(int style) {
    spinnerStyle_ = style;
    if (!spinner_) return;
    using Style = UIActivityIndicatorView::Style;
    const Style styles[] = {Style::whiteLarge, Style::white, Style::gray};
    // 0, 1 and 2 pick large white, white and gray; any other number leaves the spinner's look as
    // it is. The number is stored even without a spinner and applied when one is made.
    if (style >= 0 && style <= 2) spinner_->setActivityIndicatorViewStyle(styles[style]);
    spinner_->setFrame({{0, 0}, loadingView_->bounds().size});
}

void HVUIImageControl::setSpinnerColor(const UIColor& color) {
    if (spinner_) spinner_->setColor(color);
}

void HVUIImageControl::showLoadingView() {
    // Alpha tells whether something is loading, the hidden flag whether the style has an
    // indicator. With a style other than 1 or 2 the view is hidden, and alpha 1 shows nothing.
    loadingView_->setAlpha(1);
    if (spinner_ && loadingStyle_ == 2) spinner_->startAnimating();
}

void HVUIImageControl::hideloadingView() {
    loadingView_->setAlpha(0);
    if (spinner_) spinner_->stopAnimating();
}

void HVUIImageControl::refreshLoadingView() {
    const Size size = bounds().size;
    const double cap = loadingStyle_ == 2 ? kSpinnerSide : loadingStyle_ == 1 ? kProgressSide : 0;
    if (cap == 0) return;
    // A centred square, no larger than the control: in 200 by 40 the ring gets min(200, 40, 50) =
    // 40 at (80, 0), the spinner 25 at (87.5, 7.5).
    const double side = std::min({size.width, size.height, cap});
    loadingView_->setFrame({{(size.width - side) / 2, (size.height - side) / 2}, {side, side}});
}

void HVUIImageControl::setCaptionFrame(std::optional<Rect> frame) {
    captionFrame_ = frame;
    layoutCaption();
}

void HVUIImageControl::layoutCaption() {
    if (!imageText_) return;
    const Size size = bounds().size;
    // Without a frame of its own the caption is a strip along the bottom edge: in a 75-point
    // square it starts at y 62 and is 13 high.
    imageText_->setFrame(captionFrame_.value_or(Rect{{0, size.height - kCaptionHeight}, {size.width, kCaptionHeight}}));
}

void HVUIImageControl::setFrame(Rect frame) {
    UIView::setFrame(frame);
    // Runs after the base class has taken the new frame, since the layout reads bounds().
    layoutSubviews();
}

void HVUIImageControl::layoutSubviews() {
    refreshLoadingView();
    layoutCaption();
    // A rounded copy fits one size only, so a new size needs another one. This is also where a
    // picture set while the control had no size is first rounded.
    if (isRounded() && shownImage_ && !bounds().size.isEmpty() && bounds().size != roundedForSize_) {
        display(shownImage_);
    }
}

}  // namespace quenta
