#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

HVModelUniversalContacter::HVModelUniversalContacter(SourceType sourceType,
                                                     std::shared_ptr<HVModelUniversalContacterBase> base)
    : sourceType_(sourceType), baseContacter_(std::move(base)) {}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithName(Text name, Text mobile) {
    auto way = HVModelContactWay::initWithType(0);
    way->setName(std::move(name));
    way->setValue(std::move(mobile));
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(kNameAndMobile, way));
    wrapper->contactWay_ = std::move(way);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithContact(
    std::shared_ptr<HVModelContact> contact, std::shared_ptr<HVModelContactWay> way) {
    if (!contact) return nullptr;
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(kContactWithWay, contact));
    wrapper->contacter_ = std::move(contact);
    wrapper->contactWay_ = std::move(way);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithContact(
    std::shared_ptr<HVModelContact> contact) {
    if (!contact) return nullptr;
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(kContact, contact));
    wrapper->contacter_ = std::move(contact);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithContactCard(
    std::shared_ptr<HVModelContactCard> card) {
    if (!card) return nullptr;
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(kContactCard, card));
    wrapper->contactCard_ = std::move(card);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithGroupMember(
    std::shared_ptr<HVModelUniversalContacterBase> member) {
    if (!member) return nullptr;
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(kGroupMember, member));
    wrapper->groupMember_ = std::move(member);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithOrganizationMember(
    std::shared_ptr<HVModelOrganizationMember> member) {
    if (!member) return nullptr;
    std::shared_ptr<HVModelUniversalContacter> wrapper(new HVModelUniversalContacter(kOrganizationMember, member));
    wrapper->orgMember_ = std::move(member);
    return wrapper;
}

std::shared_ptr<HVModelUniversalContacter> HVModelUniversalContacter::initWithAudioConferenceMember(
    std::shared_ptr<HVModelUniversalContacterBase> participant) {
    if (!participant) return nullptr;
    std::shared_ptr<HVModelUniversalContacter> wrapper(
        new HVModelUniversalContacter(kAudioConferenceMember, participant));
    wrapper->confMember_ = std::move(participant);
    return wrapper;
}

Text HVModelUniversalContacter::value() {
    if (sourceType_ == kContactWithWay || sourceType_ == kContact) {
        const auto way = contactWay();
        return way ? way->value() : Text{};
    }
    return baseContacter_->value();
}

std::shared_ptr<HVModelContactWay> HVModelUniversalContacter::contactWay() {
    if (contactWay_) return contactWay_;
    if (contacter_) {
        const auto ways = contacter_->getContactWays();
        if (ways.empty()) return nullptr;
        contactWay_ = ways.front();
    } else {
        contactWay_ = HVModelContactWay::initWithUniversalContacter(*baseContacter_);
    }
    return contactWay_;
}

std::shared_ptr<HVModelContact> HVModelUniversalContacter::contacter() {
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

bool HVModelUniversalContacter::keywordHasInCapital(std::string_view keyword) const {
    return sourceType_ == kContactWithWay && contacter_->keywordHasInCapital(keyword);
}

}  // namespace quenta
