/*
 * Decides whether a received message is stored, and in what form. keepable first swaps a message
 * whose text is too large for a placeholder copy, then problemOf looks for a reason to refuse the
 * result; acceptable runs the two in that order and yields null for a refusal. The order matters:
 * once the text is replaced, the size caps no longer refuse the message, so the conversation can
 * still show that something arrived.
 */
#include "Core/Business/ReceivedMessageCheck.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/DialogId.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta::ReceivedMessageCheck {

namespace {

// The emptiness test is needed because std::all_of is true over an empty range: a lone "+" leaves
// nothing after the sign and must not count as digits.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The dereference relies on isMobile refusing an absent text. One leading "+" is dropped before
// the digit test: "+123" leaves "123" and passes, "++123" leaves "+123" and fails.
bool isMobileAddress(const Text& text) {
    return HVUserMessageBuzManager::isMobile(text) && allDigits(std::string_view(*text).substr(text->starts_with('+') ? 1 : 0));
}

// The login name of an organisation account: letters, digits and ".-_@", never shaped like a mobile.
bool isOrganisationAccount(const Text& text) {
    // The size counts bytes: 64 pass, 65 do not. A text isMobile accepts is refused here, so one
    // that failed the digit test of isMobileAddress cannot pass as an account instead.
    if (!text || text->empty() || text->size() > kMaxAccountNameBytes || HVUserMessageBuzManager::isMobile(text)) return false;
    return std::all_of(text->begin(), text->end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_' ||
               c == '@';
    });
}

bool isGroupDialog(const Text& dialogId) {
    if (!dialogId) return false;
    const auto parsed = DialogId::parse(*dialogId);
    return parsed && parsed->isGroup();
}

}  // namespace

std::optional<std::string> problemOf(const HVModelMessage& message) {
    // An absent id becomes 0 and is refused with zero and negative ones; the smallest id accepted
    // is 1.
    if (message.serverID.value_or(0) <= 0) return "no integer id of 64 bits";
    const bool personal = message.kind() == MessageKind::personal;
    // Only one field is judged: the address of a personal message, the dialogId of the others.
    if (personal ? !isMobileAddress(message.address) && !isOrganisationAccount(message.address) : !isGroupDialog(message.dialogId)) {
        return "a dialog that is neither a mobile number, an organisation account nor a group id of 64 bits";
    }
    // Exactly 262144 bytes pass. acceptable has already replaced a longer text, so this refusal
    // serves direct callers of problemOf.
    if (message.msgText && message.msgText->size() > kMaxTextBytes) {
        return "a text over " + std::to_string(kMaxTextBytes) + " bytes";
    }
    if (message.attachmentName && message.attachmentName->size() > kMaxAttachmentNameBytes) {
        return "an attachment name over " + std::to_string(kMaxAttachmentNameBytes) + " bytes";
    }
    return std::nullopt;
}

std::shared_ptr<HVModelMessage> keepable(const std::shared_ptr<HVModelMessage>& message, bool oversizedString) {
    if (!message) return message;
    const size_t textBytes = message->msgText ? message->msgText->size() : 0;
    if (!oversizedString && textBytes <= kMaxTextBytes) return message;
    // The replacement is made on a copy, so the message handed in keeps its text and attachment; a
    // message that fits is returned as the same object.
    auto standIn = std::make_shared<HVModelMessage>(*message);
    standIn->msgText = kTooLargeText;
    standIn->contentType = 0;
    standIn->attachResID.reset();
    standIn->attachmentName.reset();
    standIn->mimeType.reset();
    StderrReport::line("a message too large to keep (id " + std::to_string(message->serverID.value_or(0)) + ", from " +
                       message->address.value_or("?") + " in " + message->dialogId.value_or("?") + ", " +
                       (oversizedString ? "a string over " + std::to_string(kMaxWireStringLength) + " characters"
                                        : "a text of " + std::to_string(textBytes) + " bytes") +
                       "): its conversation shows " + kTooLargeText);
    return standIn;
}

std::shared_ptr<HVModelMessage> acceptable(const std::shared_ptr<HVModelMessage>& received) {
    if (!received) return nullptr;
    auto message = keepable(received, false);
    if (const auto problem = problemOf(*message)) {
        StderrReport::line("skipped a message of the service with " + *problem + " (id " +
                           std::to_string(message->serverID.value_or(0)) + ")");
        return nullptr;
    }
    return message;
}

std::vector<std::shared_ptr<HVModelMessage>> acceptable(const std::vector<std::shared_ptr<HVModelMessage>>& messages) {
    std::vector<std::shared_ptr<HVModelMessage>> accepted;
    accepted.reserve(messages.size());
    for (const auto& received : messages) {
        // Null and refused entries drop out, so the result may be shorter than the input and
        // positions need not match.
        if (auto message = acceptable(received)) accepted.push_back(std::move(message));
    }
    return accepted;
}

}  // namespace quenta::ReceivedMessageCheck
