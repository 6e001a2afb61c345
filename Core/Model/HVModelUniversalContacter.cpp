/*
 * Wraps one contact-like record so that callers can read it, or obtain it as another kind, without
 * knowing what it is. The factories go through wrap, which stores the record both as the constant
 * base and in the field of its own kind. The accessors fill the other fields on first use by
 * converting from that base; contactWay alone prefers an existing contact view. value may fill
 * this cache too, which is why it is not const.
 */
#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

HVModelUniversalContacter::HVModelUniversalContacter(SourceType sourceType,
                                                     std::shared_ptr<HVModelUniversalContacterBase> base)
    : sourceType_(sourceType), baseContacter_(std::move(base)) {}

// Refusing an empty record here is what lets the other methods dereference baseContacter_
// unchecked. The view argument names the field matching the record's kind; with the field set,
// that kind's accessor returns the record itself and converts nothing.
template <class Record>
std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::wrap(SourceType sourceType,
                                                                        std::shared_ptr<Record> record,
                                                                        std::shared_ptr<Record> HVModelUniversalContacter::*view) {
    if (!record) return nullptr;
    // Plain new, since make_shared cannot reach the private constructor. The record is shared here
    // and moved only on the next line.
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(sourceType, record));
    wrapper.get()->*view = std::move(record);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithName(Text name, Text mobile) {
    auto way = HVModelContactWay::initWithType(0);
    way->setName(std::move(name));
    way->setValue(std::move(mobile));
    return wrap(kNameAndMobile, std::move(way), &HVModelUniversalContacter::contactWay_);
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithContact(
    std::shared_ptr<HVModelContact> contact, std::shared_ptr<HVModelContactWay> way) {
    auto wrapper = wrap(kContactWithWay, std::move(contact), &HVModelUniversalContacter::contacter_);
    // The way may be empty: contactWay then falls back to the contact's first way. An empty
    // contact gives no wrapper at all.
    if (wrapper) wrapper->contactWay_ = std::move(way);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithContact(
    std::shared_ptr<HVModelContact> contact) {
    return wrap(kContact, std::move(contact), &HVModelUniversalContacter::contacter_);
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithContactCard(
    std::shared_ptr<HVModelContactCard> card) {
    return wrap(kContactCard, std::move(card), &HVModelUniversalContacter::contactCard_);
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithGroupMember(
    std::shared_ptr<HVModelMessageGroupMember> member) {
    return wrap(kGroupMember, std::move(member), &HVModelUniversalContacter::groupMember_);
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithOrganizationMember(
    std::shared_ptr<HVModelOrganizationMember> member) {
    return wrap(kOrganizationMember, std::move(member), &HVModelUniversalContacter::orgMember_);
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithAudioConferenceMember(
    std::shared_ptr<HVModelAudioConferenceMember> participant) {
    return wrap(kAudioConferenceMember, std::move(participant), &HVModelUniversalContacter::confMember_);
}

Text HVModelUniversalContacter::value() {
    // Both contact kinds answer through a way, so a contact without ways has no value.
    if (sourceType_ == kContactWithWay || sourceType_ == kContact) {
        const auto way = contactWay();
        return way ? way->value() : Text{};
    }
    return baseContacter_->value();
}

// The result depends on call order. For a wrapped card, calling contacter first makes this take
// the first way of that contact view; otherwise the way is converted from the card. Whichever is
// found first is kept.
std::shared_ptr<HVModelContactWay> HVModelUniversalContacter::contactWay() {
    if (contactWay_) return contactWay_;
    if (contacter_) {
        const auto ways = contacter_->getContactWays();
        // Nothing is cached here, so a way the contact gains later can still be found.
        if (ways.empty()) return nullptr;
        contactWay_ = ways.front();
    } else {
        contactWay_ = HVModelContactWay::initWithUniversalContacter(*baseContacter_);
    }
    return contactWay_;
}

std::shared_ptr<HVModelContact> HVModelUniversalContacter::contacter() {
    // Converts from the base even when other views exist, so edits made to those are not picked
    // up.
    if (!contacter_) contacter_ = HVModelContact::initWithUniversalContacter(*baseContacter_);
    return contacter_;
}

std::shared_ptr<HVModelContactCard> HVModelUniversalContacter::contactCard() {
    if (!contactCard_) contactCard_ = HVModelContactCard::initWithUniversalContacter(*baseContacter_);
    return contactCard_;
}

std::shared_ptr<HVModelOrganizationMember> HVModelUniversalContacter::orgMember() {
    if (!orgMember_) orgMember_ = HVModelOrganizationMember::initWithUniversalContacter(*baseContacter_);
    return orgMember_;
}

// The members convert through their constructor from the common fields (a member argument would
// pick the copy constructor).
std::shared_ptr<HVModelMessageGroupMember> HVModelUniversalContacter::groupMember() {
    if (!groupMember_) {
        groupMember_ = std::make_shared<HVModelMessageGroupMember>(
            static_cast<const HVModelUniversalContacterBase&>(*baseContacter_));
    }
    return groupMember_;
}

std::shared_ptr<HVModelAudioConferenceMember> HVModelUniversalContacter::confMember() {
    // Already set by wrap for a conference participant, so that kind skips the conversion.
    if (!confMember_) {
        confMember_ = std::make_shared<HVModelAudioConferenceMember>(
            static_cast<const HVModelUniversalContacterBase&>(*baseContacter_));
    }
    return confMember_;
}

bool HVModelUniversalContacter::keywordHasInCapital(std::string_view keyword) const {
    // The kind test must come first: contacter_ is sure to be set for kContactWithWay, but can be
    // empty for other kinds. A kContact wrapper answers false although it holds a contact.
    return sourceType_ == kContactWithWay && contacter_->keywordHasInCapital(keyword);
}

}  // namespace quenta
