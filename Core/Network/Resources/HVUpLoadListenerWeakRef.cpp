#include "Core/Network/Resources/HVUpLoadListenerWeakRef.h"

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

NSUploadResourceListener* HVUpLoadListenerWeakRef::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void HVUpLoadListenerWeakRef::setDelegate(NSUploadResourceListener* delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

void HVUpLoadListenerWeakRef::onProgress(int percentage) {
    // The delegate is looked up on the main loop, where the screen clears it, so a screen that has
    // gone away is never called.
    Dispatch::async_main([weak = weak_from_this(), percentage] {
        auto self = weak.lock();
        if (NSUploadResourceListener* target = self ? self->delegate() : nullptr) target->onProgress(percentage);
    });
}

}  // namespace quenta
