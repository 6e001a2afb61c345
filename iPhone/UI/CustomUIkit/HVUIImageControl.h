#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Network/Resources/HVUpLoadListenerWeakRef.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class CircularProgressView;
class HTTPGetRequest;
class HVGetResourceRequest;
class HVUIImageButton;
class HVUIImageControl;
class MyURLCache;
class UIActivityIndicatorView;
struct NSGetResourceDelegate;

// What the owner of an image control hears, on the main thread. Either call may be left empty:
// the control asks before each call whether it is set.
struct HVUIImageControlDelegate {
    // A tap on the control.
    std::function<void(HVUIImageControl& control)> imageClick;
    // A full picture (type 1) was given to the control; its size in points.
    std::function<void(HVUIImageControl& control, Size size)> imageSizeChange;
};

// The one picture view of the screens: head pictures, group and entry icons, message pictures,
// link previews, album thumbnails. It shows a picture given directly, read from a file, fetched from
// the service by resource id (into the resource cache, res/image/), or fetched from a web address
// through the shared download cache (res/URLCache/). A download shows a loading indicator; a failed
// one shows "download_failed.png" and a tap retries it. Taps go to the delegate. The image type
// (0 to 13; others count as 0) decides the default picture, rounding, fill mode, which size copy of
// a stored picture is used and the loading indicator. Upload progress of the control's own resource
// shows on the circular indicator.
//
// Refused input leaves the default picture and fetches nothing: a resource id that is not one plain
// file name (such as one holding "../"), an address that is not http or https. Downloaded data that
// is no picture (also one over the decoders' size limits) shows "download_failed.png" as a failed
// download does, whatever the type. Main thread only. Made with the init functions.
class HVUIImageControl : public UIView, public NSUploadResourceListener {
public:
    static constexpr int kTypeCount = 14;
    // The types most screens name: a picture in a message or post, and a person's round head picture.
    static constexpr int kPictureType = 2;
    static constexpr int kHeadType = 3;

    static std::shared_ptr<HVUIImageControl> initWithFrame(Rect frame);
    static std::shared_ptr<HVUIImageControl> initWithFrameAndImageType(Rect frame, int imageType);
    static std::shared_ptr<HVUIImageControl> initWithFrameImageTypeAndFileName(Rect frame, int imageType,
                                                                               const std::string& fileName);
    static std::shared_ptr<HVUIImageControl> initWithFrameImageTypeAndResourceID(Rect frame, int imageType,
                                                                                 const std::string& resourceID);
    static std::shared_ptr<HVUIImageControl> initWithFrameImageTypeAndURL(Rect frame, int imageType,
                                                                          const std::string& url);
    ~HVUIImageControl() override;

    // The delegate is not kept alive.
    std::shared_ptr<HVUIImageControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIImageControlDelegate> delegate) { delegate_ = std::move(delegate); }

    // The resource id; when unset and a file name is set, derived from the file name (the 36
    // characters before "_" or "." of its last component) and kept. Empty: none.
    const std::string& resourceID();
    // Chooses the service picture: shows its cached file, else the default picture and downloads it.
    void setResourceID(const std::string& resourceID);
    // The picture file; when unset and a resource id is set, the type's cache file of it.
    const std::string& fileName();
    void setFileName(const std::string& fileName);
    const std::string& URL() const { return url_; }
    // Chooses a web picture: shows the default picture, then the cached or downloaded one.
    void setURL(const std::string& url);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& customImageView() const { return customImageView_; }
    // Replaces the owner's overlay, directly above the picture.
    void setCustomImageView(std::shared_ptr<UIImageView> view);
    int imageType() const { return imageType_; }
    void setImageType(int imageType);
    // The caption at the bottom of the picture, made on first use (hidden until given a text).
    const std::shared_ptr<UILabel>& imageText();
    // Hidden exactly when there is no text; "" shows an empty caption.
    void setTextString(const std::optional<std::string>& text);
    // Where the caption stands in the control, kept through every layout; none (the default): a
    // strip along the bottom, as wide as the control.
    void setCaptionFrame(std::optional<Rect> frame);
    int imageTag() const { return imageTag_; }
    void setImageTag(int tag) { imageTag_ = tag; }
    const std::any& imageTagEx() const { return imageTagEx_; }
    void setImageTagEx(std::any tag) { imageTagEx_ = std::move(tag); }
    // Type 1 only: the control takes the size of each picture it is given.
    bool autoResize() const { return autoResize_; }
    void setAutoResize(bool resize) { autoResize_ = resize; }
    // Type 1 only: large pictures are never rescaled.
    bool forceOrgImge() const { return forceOrgImge_; }
    void setForceOrgImge(bool force) { forceOrgImge_ = force; }
    // Taps stop once a picture is shown, or when there is nothing to download.
    bool disableWhenExist() const { return disableWhenExist_; }
    void setDisableWhenExist(bool disable);
    // A tap reaches the delegate also after a failed download (instead of retrying).
    bool responseDelegateFirst() const { return responseDelegateFirst_; }
    void setResponseDelegateFirst(bool first) { responseDelegateFirst_ = first; }
    // 0 white large, 1 white, 2 grey.
    int spinnerStyle() const { return spinnerStyle_; }
    void setSpinnerStyle(int style);
    void setSpinnerColor(const UIColor& color);
    // 0 none, 1 grey tint, 2 shrink to 90 % while pressed.
    int highLightStyle() const { return highLightStyle_; }
    void setHighLightStyle(int style) { highLightStyle_ = style; }
    // 0 no indicator, 1 circular progress, 2 spinner.
    int loadingStyle() const { return loadingStyle_; }
    void setLoadingStyle(int style);

    // Shows the picture (rounded, rescaled or fitted as the type says); nullptr is ignored.
    void setImage(std::shared_ptr<UIImage> image);
    // Shows the type's default picture in place of the one shown.
    void setImageDefault();
    std::shared_ptr<UIImage> getImage() const { return imageView_->image(); }
    // Enables or disables taps.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // Applies the frame and lays out the indicator, the caption and the rounding anew.
    void setFrame(Rect frame);
    void layoutSubviews() override;

    // The load steps: the source again (owners call it to retry); the service download; the web one.
    void reloadImage();
    void reloadImageFromServer();
    void reloadImageFromURL();
    void showLoadingView();
    void hideloadingView();
    // Pressed look and its end (sent by the tap button).
    void setImageHighlight();
    void deHighlightImage();
    // Drops the running downloads; no answer of theirs reaches the control.
    void resetRequest();

    // True while a download of the control runs; whether the last one failed or held no picture.
    bool isLoading() const { return resourceRequest_ || httpRequest_; }
    bool loadFailed() const { return failed_; }
    const std::shared_ptr<UIView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    const std::shared_ptr<CircularProgressView>& progressView() const { return progressView_; }

    // The shared download cache of web pictures, made once, in res/URLCache/ of the documents folder.
    static std::shared_ptr<MyURLCache> getSharedURLCache();
    // Forgets it, so the next use opens the current documents folder's (tests).
    static void resetSharedURLCache();
    // The file holding the cached body of the address; empty when none is cached.
    static std::string getLocalImgPathfromURL(const std::string& url);

    // The file the control keeps the resource's picture in; empty for an id that is not one plain
    // file name (the control refuses those).
    std::string cacheFileOf(const std::string& resourceID) const;

    // Progress of the download or of the upload of the control's resource, in percent.
    void onProgress(int percentage) override;

protected:
    explicit HVUIImageControl(Rect frame);

private:
    enum class FileNameRule { messageCopy, fullSize, headerCopy };

    void build();
    void imageClick();
    void onResponse(const Bytes& data);
    void onError();
    void onHTTPFinished(const Bytes& data);
    void answered(const std::shared_ptr<UIImage>& image);
    void loadFromFileOrServer();
    void setImageContentMode();
    void refreshLoadingView();
    void layoutCaption();
    // Puts the picture into the image view, rounded to the bounds for the rounded types.
    void display(std::shared_ptr<UIImage> image);
    // The picture with rounded corners for the size; main thread only.
    static std::shared_ptr<UIImage> roundedCopy(const std::shared_ptr<UIImage>& image, Size size);
    bool isRounded() const;
    std::string restype() const;
    void registerUploadListener(const std::string& resourceID);
    void unregisterUploadListener();

    std::weak_ptr<HVUIImageControlDelegate> delegate_;
    std::string resourceID_;
    std::string fileName_;
    std::string url_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> customImageView_;
    std::shared_ptr<UILabel> imageText_;
    std::optional<Rect> captionFrame_;
    std::shared_ptr<HVUIImageButton> button_;
    std::shared_ptr<UIView> loadingView_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    std::shared_ptr<CircularProgressView> progressView_;
    int imageType_ = 0;
    int imageTag_ = 0;
    std::any imageTagEx_;
    bool autoResize_ = false;
    bool forceOrgImge_ = false;
    bool disableWhenExist_ = false;
    bool responseDelegateFirst_ = false;
    int spinnerStyle_ = 2;
    int highLightStyle_ = 0;
    int loadingStyle_ = 0;
    FileNameRule fileNameRule_ = FileNameRule::messageCopy;
    bool failed_ = false;
    // The picture as given, before rounding, so a new size rounds it afresh.
    std::shared_ptr<UIImage> shownImage_;
    Size roundedForSize_;
    std::shared_ptr<HVGetResourceRequest> resourceRequest_;
    std::shared_ptr<NSGetResourceDelegate> resourceAnswers_;
    std::shared_ptr<HTTPGetRequest> httpRequest_;
    std::shared_ptr<HVUpLoadListenerWeakRef> listenerRef_ = std::make_shared<HVUpLoadListenerWeakRef>();
    std::string registeredID_;  // the id the upload listener is registered for
};

}  // namespace quenta
