#pragma once

#include <memory>
#include <mutex>

namespace quenta {

// Receives the progress of an upload, in whole percent.
class NSUploadResourceListener {
public:
    virtual ~NSUploadResourceListener() = default;
    virtual void onProgress(int percentage) = 0;
};

// The holder a screen registers as upload listener in its own place: it forwards progress to the
// screen on the main loop while the screen is set as its delegate, and drops it once the screen has
// cleared it. The delegate is not owned. Made with std::make_shared.
class HVUpLoadListenerWeakRef : public NSUploadResourceListener,
                                public std::enable_shared_from_this<HVUpLoadListenerWeakRef> {
public:
    NSUploadResourceListener* delegate() const;
    void setDelegate(NSUploadResourceListener* delegate);

    // Called from any thread.
    void onProgress(int percentage) override;

private:
    mutable std::mutex mutex_;
    NSUploadResourceListener* delegate_ = nullptr;
};

}  // namespace quenta
