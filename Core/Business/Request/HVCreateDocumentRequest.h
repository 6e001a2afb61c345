#pragma once

#include <atomic>
#include <memory>

#include "Core/Business/Request/HVRequest.h"
#include "Core/Utils/HVResourceInfo.h"

namespace quenta {

class NSUploadResourceListener;

// Shares a local file as one of the user's documents: the service is asked whether it stores the
// file, the cached file is uploaded when it does not (the delegate hears the progress as fractions
// on the main loop), then the document is created. Exactly one outcome (HVRequest). A check
// answered with an unexpected code fails with its text. The progress listener stays registered
// until the request goes away. Made with create().
class HVCreateDocumentRequest : public HVRequest {
public:
    static std::shared_ptr<HVCreateDocumentRequest> create(HVResourceInfo resInfo,
                                                           const std::shared_ptr<HVRequestDelegate>& delegate);
    ~HVCreateDocumentRequest() override;

    void startAsyn() override;
    const HVResourceInfo& resInfo() const { return resInfo_; }
    // Upload progress in whole percent, from any thread.
    void onProgress(int percentage);

private:
    explicit HVCreateDocumentRequest(HVResourceInfo resInfo);

    const HVResourceInfo resInfo_;
    // Registered with the resource manager; it reaches this request only while it lives.
    std::shared_ptr<NSUploadResourceListener> ref_;
    std::atomic<bool> registered_{false};
};

}  // namespace quenta
