#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quenta {

// The general pasteboard: text copied by one screen and pasted by another. It keeps the text
// itself until the program installs the window system's clipboard as its store.
class UIPasteboard {
public:
    // Where the text lives.
    class Store {
    public:
        virtual ~Store() = default;
        virtual std::optional<std::string> text() const = 0;
        virtual void setText(const std::string& text) = 0;
    };

    static UIPasteboard& generalPasteboard();

    // Nothing when the pasteboard holds no text.
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    // A null store goes back to the pasteboard's own (empty) one.
    void setStore(std::shared_ptr<Store> store);

private:
    UIPasteboard();

    mutable std::mutex mutex_;
    std::shared_ptr<Store> store_;
};

}  // namespace quenta
