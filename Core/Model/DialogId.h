#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenta {

// The conversation a chat message belongs to: one peer, named by the peer's mobile, or one group,
// named by its id. The store and the wire carry it as text: the mobile, or "Qun-" and the group id.
class DialogId {
public:
    static constexpr std::string_view kGroupPrefix = "Qun-";

    static DialogId personal(std::string mobile);
    static DialogId group(int64_t groupId);

    // The dialog a text names: "Qun-" and the decimal digits of an id above 0 that fits 64 bits is
    // a group; any other non-empty text not starting with "Qun-" is a peer's mobile. None for the
    // empty text and for a malformed group id.
    static std::optional<DialogId> parse(std::string_view text);
    // The group id a dialog id received from the service names, read as leniently as the wire's
    // other numbers (LeadingInteger after "Qun-"); 0 for any text not starting with "Qun-".
    static int64_t groupIdReceived(std::string_view text);

    bool isGroup() const { return isGroup_; }
    // 0 for a one-to-one dialog.
    int64_t groupId() const { return groupId_; }
    // Empty for a group.
    const std::string& mobile() const { return mobile_; }
    // The text form: "Qun-<id>" or the mobile.
    std::string text() const;

    friend bool operator==(const DialogId&, const DialogId&) = default;

private:
    DialogId(std::string mobile, int64_t groupId, bool isGroup)
        : mobile_(std::move(mobile)), groupId_(groupId), isGroup_(isGroup) {}

    std::string mobile_;
    int64_t groupId_ = 0;
    bool isGroup_ = false;
};

}  // namespace quenta
