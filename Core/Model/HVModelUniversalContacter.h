#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelContactWay.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelUniversalContacterBase.h"
#include "Core/Model/HVSearchMethods.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// Holds one contact-like record with the code of its kind, answers name, value, photo and
// registration alike for every kind, and gives the same person as any other kind on demand.
// Choosers and member lists pass people around in this form.
class HVModelUniversalContacter : public HVSearchMethods {
public:
    enum SourceType : int32_t {
        kNameAndMobile = 0,
        kContactWithWay = 1,
        kContact = 2,
        kContactCard = 3,
        kGroupMember = 4,
        kOrganizationMember = 5,
        kAudioConferenceMember = 6,
    };

    // A new mobile way named `name` with the number; it is the wrapped record and the way.
    static std::shared_ptr<HVModelUniversalContacter> initWithName(Text name, Text mobile);
    // A contact with the one of its ways that was chosen.
    static std::shared_ptr<HVModelUniversalContacter> initWithContact(std::shared_ptr<HVModelContact> contact,
                                                                      std::shared_ptr<HVModelContactWay> way);
    static std::shared_ptr<HVModelUniversalContacter> initWithContact(std::shared_ptr<HVModelContact> contact);
    static std::shared_ptr<HVModelUniversalContacter> initWithContactCard(std::shared_ptr<HVModelContactCard> card);
    static std::shared_ptr<HVModelUniversalContacter> initWithGroupMember(
        std::shared_ptr<HVModelMessageGroupMember> member);
    static std::shared_ptr<HVModelUniversalContacter> initWithOrganizationMember(
        std::shared_ptr<HVModelOrganizationMember> member);
    static std::shared_ptr<HVModelUniversalContacter> initWithAudioConferenceMember(
        std::shared_ptr<HVModelAudioConferenceMember> participant);

    int32_t sourceType() const { return sourceType_; }
    const std::shared_ptr<HVModelUniversalContacterBase>& baseContacter() const { return baseContacter_; }

    Text name() const { return baseContacter_->name(); }
    Text photoResId() const { return baseContacter_->photoResId(); }
    bool registered() const { return baseContacter_->regType().value_or(0) != 0; }
    // The chosen or derived way's value for a contact, else the wrapped record's value.
    Text value();

    // The person as each kind: the wrapped record itself where it is of that kind, else a separate
    // record converted from it on first use and kept (later changes of either do not reach the other).
    // The contact way: the chosen one, else the first way of the contact view when that view
    // exists (nothing when it has no way), else a mobile way carrying the wrapped record's number.
    std::shared_ptr<HVModelContactWay> contactWay();
    std::shared_ptr<HVModelContact> contacter();
    std::shared_ptr<HVModelContactCard> contactCard();
    std::shared_ptr<HVModelOrganizationMember> orgMember();
    std::shared_ptr<HVModelMessageGroupMember> groupMember();
    std::shared_ptr<HVModelAudioConferenceMember> confMember();

    // Only a contact chosen with one of its ways is searched, by the contact's own search.
    bool keywordHasInCapital(std::string_view keyword) const override;

private:
    HVModelUniversalContacter(SourceType sourceType, std::shared_ptr<HVModelUniversalContacterBase> base);
    // A wrapper of `record`, which is also its view of the record's kind; nothing for no record.
    template <class Record>
    static std::shared_ptr<HVModelUniversalContacter> wrap(SourceType sourceType, std::shared_ptr<Record> record,
                                                           std::shared_ptr<Record> HVModelUniversalContacter::*view);

    const SourceType sourceType_;
    const std::shared_ptr<HVModelUniversalContacterBase> baseContacter_;
    std::shared_ptr<HVModelContactWay> contactWay_;
    std::shared_ptr<HVModelContact> contacter_;
    std::shared_ptr<HVModelContactCard> contactCard_;
    std::shared_ptr<HVModelMessageGroupMember> groupMember_;
    std::shared_ptr<HVModelOrganizationMember> orgMember_;
    std::shared_ptr<HVModelAudioConferenceMember> confMember_;
};

}  // namespace quenta
