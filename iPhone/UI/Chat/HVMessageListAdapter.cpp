/*
 * Answers the conversation list's questions about a personal conversation, a group or the system
 * messages through one type, and orders such rows by time. The type given at creation chooses
 * which record pointer is filled, and each getter switches on it; the getters also accept a null
 * record and then return an empty value. Sorting first copies the times into keys and works on
 * those. The keyword search tries the name as written, then its pinyin through runsThrough.
 */
#include "iPhone/UI/Chat/HVMessageListAdapter.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/Utils.h"

namespace quenta {

namespace {

// Modes 1 and 2 turn a group row into kSmsGroup, and mode 3 makes isFree true. A missing mode
// counts as 0 and does neither.
constexpr int64_t kModeSms = 1;
constexpr int64_t kModeMassSend = 2;
constexpr int64_t kModeOnlineOnly = 3;

// Reads the byte length of the first UTF-8 character from its lead byte: 0xE6, which begins 测,
// gives 3. A stray continuation byte counts as 1, and a cut-off character is limited to the bytes
// present. The text must not be empty.
size_t firstCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size());
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    // Changes ASCII letters only, so the bytes of multibyte characters pass through intact.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Whether the keyword from `p` on runs through the tokens from `s` on. Only the first token that
// can take position `p` is tried: prefix ends the match, a whole token goes on after it (or after
// its first letter), an initial goes on after that letter.
bool runsThrough(const std::string& keyword, size_t p, const std::vector<std::string>& tokens, size_t s) {
    if (p >= keyword.size()) return true;
    const std::string_view rest = std::string_view(keyword).substr(p);
    // Tokens that cannot take this position are skipped, so a match may begin inside the name:
    // "shi" passes over "ce" and matches "shi".
    for (size_t i = s; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token.empty()) continue;
        if (rest.size() < token.size() && token.compare(0, rest.size(), rest) == 0) return true;
        if (token.size() <= rest.size() && rest.compare(0, token.size(), token) == 0) {
            // The whole token is tried first, then its initial alone. For "ger" against "ge", "er"
            // the whole "ge" leaves "r", which fails; the initial leaves "er", which matches.
            return runsThrough(keyword, p + token.size(), tokens, i + 1) || runsThrough(keyword, p + 1, tokens, i + 1);
        }
        if (rest.front() == token.front()) return runsThrough(keyword, p + 1, tokens, i + 1);
    }
    return false;
}

}  // namespace

std::shared_ptr<HVMessageListAdapter> HVMessageListAdapter::adapterWithPersonal(
    std::shared_ptr<HVModelPersonalMsgGroup> personal) {
    return std::make_shared<HVMessageListAdapter>(personalRow(std::move(personal)));
}

std::shared_ptr<HVMessageListAdapter> HVMessageListAdapter::adapterWithMessageGroup(
    std::shared_ptr<HVModelMessageGroup> group) {
    return std::make_shared<HVMessageListAdapter>(groupRow(std::move(group)));
}

std::shared_ptr<HVMessageListAdapter> HVMessageListAdapter::adapterWithSystemMessage() {
    return std::make_shared<HVMessageListAdapter>(systemRow(HVSysMessageDataManager().getLastSysMessage()));
}

HVMessageListAdapter HVMessageListAdapter::personalRow(std::shared_ptr<HVModelPersonalMsgGroup> personal) {
    HVMessageListAdapter row(Made{}, kPersonal);
    row.personal_ = std::move(personal);
    return row;
}

HVMessageListAdapter HVMessageListAdapter::groupRow(std::shared_ptr<HVModelMessageGroup> group) {
    const int64_t mode = group ? group->mode.value_or(0) : 0;
    // The type is fixed here, while isFree reads the mode at every call, so a mode changed inside
    // the same record would not change the type. A null group gives a kGroup row.
    HVMessageListAdapter row(Made{}, mode == kModeSms || mode == kModeMassSend ? kSmsGroup : kGroup);
    row.group_ = std::move(group);
    return row;
}

HVMessageListAdapter HVMessageListAdapter::systemRow(std::shared_ptr<HVModelSysMessage> newest) {
    HVMessageListAdapter row(Made{}, kSystem);
    row.sysMessage_ = std::move(newest);
    return row;
}

std::string HVMessageListAdapter::getName() const {
    switch (type_) {
        case kSystem:
            return std::string(kProductName) + "使";
        case kGroup:
        case kSmsGroup:
            return group_ ? group_->converGroupName() : std::string();
        default: {
            if (!personal_) return {};
            // The contact's name comes first; without a contact, or with a missing or empty name,
            // the row falls back to the mobile number.
            const auto contact = personal_->getContact();
            if (contact) {
                const Text& name = contact->getName();
                if (name && !name->empty()) return *name;
            }
            return personal_->currMobile.value_or("");
        }
    }
}

Text HVMessageListAdapter::getHeadResID() const {
    switch (type_) {
        case kSystem:
            return std::nullopt;
        case kGroup:
        case kSmsGroup:
            return group_ ? group_->converGroupHeaderResourceID : std::nullopt;
        default: {
            const auto contact = personal_ ? personal_->getContact() : nullptr;
            return contact ? contact->getPhotoResID() : std::nullopt;
        }
    }
}

std::shared_ptr<HVModelMessage> HVMessageListAdapter::getLastMessage() const {
    switch (type_) {
        case kSystem:
            // A system record is of another class, so its text is wrapped in a message, with
            // missing text as empty. The other types hand out the message their record holds.
            return sysMessage_ ? HVModelMessage::msgWithContent(sysMessage_->msg.value_or("")) : nullptr;
        case kGroup:
        case kSmsGroup:
            return group_ ? group_->msgNewest : nullptr;
        default:
            return personal_ ? personal_->lastMessage : nullptr;
    }
}

Number HVMessageListAdapter::getUpdateTime() const {
    switch (type_) {
        case kSystem:
            return sysMessage_ ? sysMessage_->createTime : std::nullopt;
        case kGroup:
        case kSmsGroup:
            if (!group_) return std::nullopt;
            // A group with no message yet takes its creation time and so still gets a place among
            // the dated rows. The creation time is not used when a newest message exists, even one
            // without a date.
            return group_->msgNewest ? group_->msgNewest->date : group_->converGroupCreateTime;
        default:
            return personal_ && personal_->lastMessage ? personal_->lastMessage->date : std::nullopt;
    }
}

int64_t HVMessageListAdapter::getUnreadCount() const {
    switch (type_) {
        case kSystem:
            // Asked from the data manager at every call, so this count does not depend on
            // sysMessage_.
            return HVSysMessageDataManager().getUnReadCount();
        case kGroup:
        case kSmsGroup:
            return group_ ? group_->unReadedCount.value_or(0) : 0;
        default:
            return personal_ ? personal_->unReadCount.value_or(0) : 0;
    }
}

bool HVMessageListAdapter::isFree() const {
    if (type_ == kPersonal || type_ == kSystem) return true;
    return group_ && group_->mode.value_or(0) == kModeOnlineOnly;
}

bool HVMessageListAdapter::isForbidSMS() const {
    if (type_ == kPersonal || type_ == kSystem) return false;
    return group_ && group_->isForbitSMS;
}

bool HVMessageListAdapter::keywordHasInCapital(std::string_view keyword) const {
    if (keyword.empty()) return false;
    const std::string name = getName();
    if (name.find(keyword) != std::string::npos) return true;
    // A keyword beginning with a Chinese character can match only literally, which was tried
    // above. Only its first character is examined.
    if (FilterUtils::isChineseString(keyword.substr(0, firstCharacterLength(keyword)))) return false;
    // The keyword is lowered because tokens are compared byte by byte: "CS" becomes "cs", takes
    // the "c" of "ce" and then the start of "shi".
    return runsThrough(lowercased(keyword), 0, Utils::makePinYinArrayForString(name), 0);
}

bool HVMessageListAdapter::newerFirst(const HVMessageListAdapter& a, const HVMessageListAdapter& b) {
    const Number ta = a.getUpdateTime();
    const Number tb = b.getUpdateTime();
    // Two rows without a time compare as equal, since neither comes before the other; a sort needs
    // this to be consistent.
    if (!tb) return ta.has_value();
    return ta && *ta > *tb;
}

std::vector<size_t> HVMessageListAdapter::newestFirstOrder(const Rows& rows) {
    // No time sorts as the lowest key: after every time.
    std::vector<std::pair<int64_t, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows must not be null here. Reading each time once also keeps the keys constant while
        // the sort runs.
        const Number time = rows[i]->getUpdateTime();
        keyed.emplace_back(time ? *time : INT64_MIN, i);
    }
    // Times 5, none, 9, 5 give the order 2, 0, 3, 1: the stable sort leaves the two fives as they
    // stood.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<size_t> order;
    order.reserve(keyed.size());
    for (const auto& [time, index] : keyed) order.push_back(index);
    return order;
}

void HVMessageListAdapter::sortNewestFirst(Rows& rows) {
    Rows sorted;
    sorted.reserve(rows.size());
    // The order names each place exactly once, so no row is moved from twice.
    for (const size_t index : newestFirstOrder(rows)) sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

}  // namespace quenta
