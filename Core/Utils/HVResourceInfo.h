#pragma once

#include <optional>
#include <string>

namespace quenta {

// The reference to a stored file that the file controls, voice messages, attachments, imported
// documents, the resource manager and the cache-file rules pass around. Every field is absent
// until set. It lives with the core utilities, which name the cached copies after it.
class HVResourceInfo {
public:
    using Text = std::optional<std::string>;

    // The file's identifier on the service (a 36-character UUID for files made here).
    const Text& resID() const { return resID_; }
    void setResID(Text resID) { resID_ = std::move(resID); }
    // The name shown to the user and used for the cached copy.
    const Text& resName() const { return resName_; }
    void setResName(Text resName) { resName_ = std::move(resName); }
    const Text& resMimeType() const { return resMimeType_; }
    void setResMimeType(Text resMimeType) { resMimeType_ = std::move(resMimeType); }

private:
    Text resID_;
    Text resName_;
    Text resMimeType_;
};

}  // namespace quenta
