/*
 * Copies the user's own card, field by field, to and from the business card type used elsewhere.
 * Each call makes a new object and a null argument gives null. The contact ways are shared between
 * both cards, so a change made to a way object through one is seen through the other.
 */
#include "Core/Model/HVModelMySelfCard.h"

namespace quenta {

// `mark` is left unset, so a caller that replaces an own card with the result has to carry the
// mark over itself.
std::shared_ptr<HVModelMySelfCard> HVModelMySelfCard::commonCardToMySelfCard(
    const std::shared_ptr<HVModelContactCard>& card) {
    if (!card) return nullptr;
    auto own = std::make_shared<HVModelMySelfCard>();
    own->cardID = card->cardID();
    own->serverID = card->serverID();
    own->userID = card->userID();
    own->alias = card->alias();
    own->firstName = card->firstName();
    own->lastName = card->lastName();
    own->headerPhotoResID = card->photoResId();
    own->headerPhotoType = card->headerPhotoType();
    own->sex = card->sex();
    own->sign = card->sign();
    own->company = card->company();
    own->position = card->position();
    own->district = card->district();
    own->remark = card->remark();
    own->birthday = card->birthday();
    own->school = card->school();
    own->grade = card->grade();
    own->contactWayList = card->contactWayList();
    return own;
}

// A field added to the own card needs a line in both functions, or it is lost on a round trip.
std::shared_ptr<HVModelContactCard> HVModelMySelfCard::mySelfCardToCommonCard(
    const std::shared_ptr<HVModelMySelfCard>& own) {
    if (!own) return nullptr;
    auto card = std::make_shared<HVModelContactCard>();
    card->setCardID(own->cardID);
    card->setServerID(own->serverID);
    card->setUserID(own->userID);
    card->setAlias(own->alias);
    // The own card has no type field, so the type is a constant here and is dropped on the way
    // back.
    card->setType(1);
    card->setFirstName(own->firstName);
    card->setLastName(own->lastName);
    card->setHeaderPhotoType(own->headerPhotoType);
    card->setSex(own->sex);
    card->setSign(own->sign);
    card->setCompany(own->company);
    card->setPosition(own->position);
    card->setDistrict(own->district);
    card->setRemark(own->remark);
    card->setBirthday(own->birthday);
    card->setSchool(own->school);
    card->setGrade(own->grade);
    card->setContactWayList(own->contactWayList);
    card->setPhotoResId(own->headerPhotoResID);
    return card;
}

}  // namespace quenta
