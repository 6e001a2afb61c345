#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace quenta {

// The general pasteboard's plain text. Headless it is kept here; a host with a real clipboard
// installs a writer that copies each new text there too.
class UIPasteboard {
public:
    static UIPasteboard& generalPasteboard();

    std::string string() const;
    void setString(std::string text);
    void setHostWriter(std::function<void(const std::string&)> writer);

private:
    UIPasteboard() = default;

    mutable std::mutex mutex_;
    std::string text_;
    std::function<void(const std::string&)> hostWriter_;
};

}  // namespace quenta
