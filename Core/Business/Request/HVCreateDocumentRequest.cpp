/*
 * Drives the sharing of one document by handing DocumentSharing a set of callbacks and turning
 * their results into request outcomes. Upload progress takes a separate path: a small listener
 * registered under the file's resource id passes percentages to the request, which moves them to
 * the main loop. The listener holds the request weakly while the sharing steps hold it strongly,
 * so running steps keep the request alive and a registered listener does not.
 */
#include "Core/Business/Request/HVCreateDocumentRequest.h"

#include "Core/Business/DocumentSharing.h"
#include "Core/Network/Resources/HVUpLoadListenerWeakRef.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Protocol/ProtocolCreateDocument.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
// Forwards upload progress to the request while it lives, so the resource manager never keeps it.
class ProgressForwarder : public NSUploadResourceListener {
public:
    explicit ProgressForwarder(std::weak_ptr<HVCreateDocumentRequest> request) : request_(std::move(request)) {}
    void onProgress(int percentage) override {
        // The lock yields null once the request is gone, and the progress is then dropped.
        if (auto request = request_.lock()) request->onProgress(percentage);
    }

private:
    const std::weak_ptr<HVCreateDocumentRequest> request_;
};
}  // namespace

HVCreateDocumentRequest::HVCreateDocumentRequest(HVResourceInfo resInfo) : resInfo_(std::move(resInfo)) {}

std::shared_ptr<HVCreateDocumentRequest> HVCreateDocumentRequest::create(
    HVResourceInfo resInfo, const std::shared_ptr<HVRequestDelegate>& delegate) {
    std::shared_ptr<HVCreateDocumentRequest> request(new HVCreateDocumentRequest(std::move(resInfo)));
    // The listener needs a weak pointer to the request, which exists only after a shared_ptr owns
    // it, so this cannot move into the constructor.
    request->ref_ = std::make_shared<ProgressForwarder>(request);
    request->setDelegate(delegate);
    return request;
}

HVCreateDocumentRequest::~HVCreateDocumentRequest() {
    // The flag limits this to requests whose beforeUpload step ran. The id must be formed exactly
    // as at registration, including the empty fallback.
    if (registered_) ResourceManager::getInstance()->unregisterUploadingListener(resInfo_.resID().value_or(""), ref_);
}

void HVCreateDocumentRequest::startAsyn() {
    auto self = std::static_pointer_cast<HVCreateDocumentRequest>(shared_from_this());
    DocumentSharing::Steps steps;
    steps.beforeUpload = [this] {
        ResourceManager::getInstance()->registerUploadingListener(resInfo_.resID().value_or(""), ref_);
        registered_ = true;
    };
    steps.onCreated = [this](const std::shared_ptr<ProtocolBase>& packet) {
        ProtocolCreateDocument answer;
        if (acceptAnswer(packet, answer)) onRequestResponse();
    };
    steps.onFailure = [this](const Error& error) { onError(error); };
    // The callbacks above capture a bare this; they stay valid because the steps carry this owning
    // pointer along.
    steps.keep = self;
    DocumentSharing::share(resInfo_, std::move(steps));
}

void HVCreateDocumentRequest::onProgress(int percentage) {
    Dispatch::async_main([self = shared_from_this(), percentage] {
        const auto delegate = self->delegate();
        // Whole percent becomes a fraction, so 45 is delivered as 0.45.
        if (delegate && delegate->onProgress) delegate->onProgress(static_cast<float>(percentage) / 100.0f);
    });
}

}  // namespace quenta
