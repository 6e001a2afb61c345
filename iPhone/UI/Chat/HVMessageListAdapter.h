#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Model/HVSearchMethods.h"

namespace quenta {

// One row of the conversation list: the same face (name, head picture, last message, time,
// unread count, SMS marks, keyword match) for a one-to-one conversation, a group or the system
// messages as a whole. It reads its record at every call, so it follows the record until the next
// rebuild of the list.
class HVMessageListAdapter : public HVSearchMethods {
public:
    static constexpr int32_t kPersonal = 0;
    static constexpr int32_t kGroup = 1;
    static constexpr int32_t kSmsGroup = 2;  // a group of mode 1 or 2
    static constexpr int32_t kSystem = 3;
    static constexpr const char* kProductName = "Quenta";

    using Rows = std::vector<std::shared_ptr<HVMessageListAdapter>>;

    static std::shared_ptr<HVMessageListAdapter> adapterWithPersonal(std::shared_ptr<HVModelPersonalMsgGroup> personal);
    static std::shared_ptr<HVMessageListAdapter> adapterWithMessageGroup(std::shared_ptr<HVModelMessageGroup> group);
    // The entry of the system messages, with the newest stored one (none when none is stored).
    static std::shared_ptr<HVMessageListAdapter> adapterWithSystemMessage();

    int32_t type() const { return type_; }
    // The record of a row of that type; null for another type (and for a system entry without a
    // stored message).
    const std::shared_ptr<HVModelPersonalMsgGroup>& personal() const { return personal_; }
    const std::shared_ptr<HVModelMessageGroup>& group() const { return group_; }
    const std::shared_ptr<HVModelSysMessage>& sysMessage() const { return sysMessage_; }

    std::string getName() const;
    Text getHeadResID() const;
    std::shared_ptr<HVModelMessage> getLastMessage() const;
    // Milliseconds since 1970 of the entry's newest message; none without one.
    Number getUpdateTime() const;
    int64_t getUnreadCount() const;
    // No SMS is sent for the entry.
    bool isFree() const;
    // The user takes no SMS of the group.
    bool isForbidSMS() const;
    // The keyword occurs in the name, or, when it does not begin with a Chinese character, its
    // letters run through the pinyin of the name (测试 is found by cs, ces, cshi, ceshi).
    bool keywordHasInCapital(std::string_view keyword) const override;

    // Newest first; entries without a time after every entry with one.
    static bool newerFirst(const HVMessageListAdapter& a, const HVMessageListAdapter& b);
    // Sorts rows by newerFirst, reading each row's time once; equal times keep their order.
    static void sortNewestFirst(Rows& rows);
    // The places of the rows in that order.
    static std::vector<size_t> newestFirstOrder(const Rows& rows);

private:
    struct Made {};  // only the factories above make adapters

public:
    HVMessageListAdapter(Made, int32_t type) : type_(type) {}

private:
    friend class HVMessageListRows;  // makes the rows of the list in blocks

    static HVMessageListAdapter personalRow(std::shared_ptr<HVModelPersonalMsgGroup> personal);
    static HVMessageListAdapter groupRow(std::shared_ptr<HVModelMessageGroup> group);
    static HVMessageListAdapter systemRow(std::shared_ptr<HVModelSysMessage> newest);

    int32_t type_;
    std::shared_ptr<HVModelPersonalMsgGroup> personal_;
    std::shared_ptr<HVModelMessageGroup> group_;
    std::shared_ptr<HVModelSysMessage> sysMessage_;
};

}  // namespace quenta
