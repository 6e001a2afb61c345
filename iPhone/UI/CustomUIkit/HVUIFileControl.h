#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Core/Model/HVModelDocument.h"
#include "Core/Network/Resources/HVUpLoadListenerWeakRef.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Platform/UIKit/UIButton.h"
#include "iPhone/UI/CustomUIkit/HVUIDocumentSelectDelegete.h"

namespace quenta {

class HVGetResourceRequest;
class UIActivityIndicatorView;
class UIGestureRecognizer;
class UIProgressView;
struct NSGetResourceDelegate;

// The attachment chip: a small white button with a file's type icon, name and size. An open chip
// (action 1) downloads the file into the document cache on a tap and has its owner show it on the
// next; a spinner and a progress bar follow a running download, also one another screen started,
// and an upload of the same resource. A select chip (action 0) has its owner offer the document
// chooser, and the chosen document fills it (addFile). Main thread only. Made with the init
// functions; a subclass replaces the virtual steps.
class HVUIFileControl : public UIButton, public NSUploadResourceListener, public HVUIDocumentSelectDelegete {
public:
    static constexpr int kActionSelect = 0;
    static constexpr int kActionOpen = 1;
    // File states.
    static constexpr int kNotOnDevice = 0;
    static constexpr int kOnDevice = 1;
    static constexpr int kDownloading = 2;

    // What the owner does for the chip: show its document, which is on the device (the document
    // viewer), and let the user choose a document for a select chip (the chooser, answering the
    // chip as its HVUIDocumentSelectDelegete). A tap that needs an action the owner did not give
    // does nothing more.
    struct Actions {
        std::function<void(HVUIFileControl& chip)> showDocument;
        std::function<void(HVUIFileControl& chip)> chooseDocument;
    };

    static std::shared_ptr<HVUIFileControl> initWithAction(int action, const HVModelDocument& document);
    // A document of that name and size text, its other fields empty.
    static std::shared_ptr<HVUIFileControl> initWithActionFileNameAndSize(int action, const std::string& fileName,
                                                                          const std::string& size);
    ~HVUIFileControl() override;

    const std::string& resourceId() const { return resourceId_; }
    // Moves the upload listener to the new id.
    virtual void setResourceId(const std::string& resourceId);
    const std::string& fileName() const { return fileName_; }
    // Also the shown name (after the last "//" when there is one) and the type icon.
    void setFileName(const std::string& fileName);
    // The name shown in the chip.
    const std::string& description() const { return description_; }
    const std::string& mimeType() const { return mimeType_; }
    // An empty type is ignored; otherwise it decides the icon when it differs from the name's.
    void setMimeType(const std::string& mimeType);
    const std::string& fileSize() const { return fileSize_; }
    void setFileSize(const std::string& size);
    const std::optional<int64_t>& msgServerId() const { return msgServerId_; }
    void setMsgServerId(std::optional<int64_t> id) { msgServerId_ = id; }
    int fileState() const { return fileState_; }
    int fileType() const { return fileType_; }
    int action() const { return action_; }
    // "name,size": how a message stores its attachment's name.
    std::string attachmentName() const;
    // The resource the chip names, as the document cache and the viewer take it.
    HVResourceInfo resourceInfo() const;
    void setActions(Actions actions) { actions_ = std::move(actions); }

    // Refills the chip from a document (the chooser's answer) and updates the state.
    void addFile(const HVModelDocument& document) override;
    // Name, size text and resource id, without a state update.
    void addFileSizeResourceId(const std::string& fileName, const std::string& size, const std::string& resourceId);
    // A local file: no resource id or MIME type; then the state is updated.
    void addFileWithName(const std::string& fileName, const std::string& size);
    void updateState();

    virtual void setFileState(int state);
    virtual void setIconExist(std::shared_ptr<UIImage> icon);
    virtual void setIconNone(std::shared_ptr<UIImage> icon);
    virtual void setIconDownloading(std::shared_ptr<UIImage> icon);
    virtual void setFileIconWithType(int type);
    // 1 when the file is in the document cache (always for a select chip), 2 when a download of it
    // runs (the chip joins it), else 0.
    virtual int checkFileState();
    void downloadFile();
    // The tap of an open chip: download, show the file as present, or open it.
    virtual void openFile();
    // The tap of a select chip: the owner's chooser.
    void selectFile();
    // The short type handed to the download: the MIME type's, else the name's extension.
    std::string getExtension() const;
    // A long press (from a recogniser the owner attaches) shows the shared edit menu over the chip.
    void showMenu(UIGestureRecognizer& recognizer);

    // Applies the frame and lays the labels out to its width.
    virtual void setFrame(Rect frame);

    // Download or upload progress, in percent.
    void onProgress(int percentage) override;

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& sizeLabel() const { return sizeLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    const std::shared_ptr<UIProgressView>& progressBar() const { return progressBar_; }
    const std::shared_ptr<UIImage>& iconExist() const { return iconExist_; }
    const std::shared_ptr<UIImage>& iconNone() const { return iconNone_; }
    const std::shared_ptr<UIImage>& iconDownloading() const { return iconDownLoading_; }

protected:
    explicit HVUIFileControl(int action);
    // Builds the chip's views from the document (a subclass calls it after making itself).
    void build(const HVModelDocument& document);
    // For a subclass that builds its own views instead: the icon view and the download spinner
    // the states show (the chip then has no name, size or progress views).
    void adoptStateViews(std::shared_ptr<UIImageView> iconView, std::shared_ptr<UIActivityIndicatorView> spinner);
    bool isInDocumentCache() const;

private:
    void onResponse();
    void onError();
    void releaseRequest();
    void layoutLabels();

    const int action_;
    Actions actions_;
    std::string resourceId_;
    std::string fileName_;
    std::string description_;
    std::string fileSize_;
    std::string mimeType_;
    std::optional<int64_t> msgServerId_;
    int fileState_ = kNotOnDevice;
    int fileType_ = 0;
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> sizeLabel_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    std::shared_ptr<UIProgressView> progressBar_;
    std::shared_ptr<UIImage> iconExist_;
    std::shared_ptr<UIImage> iconNone_;
    std::shared_ptr<UIImage> iconDownLoading_;
    std::shared_ptr<HVGetResourceRequest> request_;
    std::shared_ptr<NSGetResourceDelegate> answers_;
    std::shared_ptr<HVUpLoadListenerWeakRef> listenerRef_ = std::make_shared<HVUpLoadListenerWeakRef>();
};

}  // namespace quenta
