/*
 * Creates contact cards from a number or from another record, and converts them to and from JSON.
 * The factories put a single mobile way at the front of the way list, and value() later reads the
 * number back from there, so the order of that list matters. Registration is not stored on the
 * card: setMobileRegType writes it into the ways, and regType() works it out from them on each
 * call.
 */
#include "Core/Model/HVModelContactCard.h"

#include <algorithm>

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

// An absent number gives no card, but a present empty one still gives a card with one way.
std::shared_ptr<HVModelContactCard> HVModelContactCard::cardWithMobile(const Text& mobile, const Text& name) {
    if (!mobile) return nullptr;
    auto card = std::make_shared<HVModelContactCard>();
    card->alias_ = name;
    auto way = HVModelContactWay::initWithType(0);
    way->setValue(mobile);
    card->contactWayList_.push_back(std::move(way));
    return card;
}

std::shared_ptr<HVModelContactCard> HVModelContactCard::cardWithMobile(const Text& mobile) {
    return cardWithMobile(mobile, mobile);
}

// The way is added even when the source has no value, so the new card always has one way and
// isValid() holds, while value() may be absent.
std::shared_ptr<HVModelContactCard> HVModelContactCard::initWithUniversalContacter(
    const HVModelUniversalContacterBase& source) {
    auto card = std::make_shared<HVModelContactCard>();
    auto way = HVModelContactWay::initWithType(0);
    way->setValue(source.value());
    way->setRegType(source.regType());
    card->contactWayList_.push_back(std::move(way));
    card->alias_ = source.name();
    card->photoResId_ = source.photoResId();
    card->sign_ = source.sign();
    card->company_ = source.company();
    card->position_ = source.position();
    card->district_ = source.address();
    return card;
}

// The copy constructor copies the shared pointers of the way list, so a registration set through
// one card also shows in the other.
std::shared_ptr<HVModelContactCard> HVModelContactCard::copy() const {
    return std::make_shared<HVModelContactCard>(*this);
}

void HVModelContactCard::setMobileRegType(const Text& mobile, int64_t regType) {
    if (!mobile || mobile->empty()) return;
    for (const auto& way : contactWayList_) {
        if (way->value() == mobile) way->setRegType(regType);
    }
}

Text HVModelContactCard::value() const {
    if (contactWayList_.empty()) return {};
    return contactWayList_.front()->value();
}

// Both tests must hold for the same way: a way with registration 1 whose value is "12345" does not
// count, because isMobile() rejects its length. The result is 1 or 0, never absent.
Number HVModelContactCard::regType() const {
    const bool registered = std::any_of(contactWayList_.begin(), contactWayList_.end(),
                                        [](const auto& way) { return way->isMobile() && way->regType() == 1; });
    return registered ? 1 : 0;
}

// This does not mirror parseJsonData fully: the two sync times are read there but not written
// here, and headerPhotoType_ is not sent.
nlohmann::json HVModelContactCard::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", serverID_);
    BodyFields::put(body, "userId", userID_);
    BodyFields::put(body, "cardType", type_);
    BodyFields::put(body, "sex", sex_);
    BodyFields::put(body, "status", status_);
    BodyFields::put(body, "birthday", birthday_);
    BodyFields::put(body, "name", alias_);
    // The photo reference always names the holder's own head photo (type -1).
    JsonFields::Json photoInfo = {{"cardId", 0}, {"photoType", -1}};
    BodyFields::put(photoInfo, "resourceId", photoResId_);
    body["photoInfo"] = std::move(photoInfo);
    BodyFields::put(body, "sign", sign_);
    BodyFields::put(body, "district", district_);
    body["contactWays"] = RecordLists::pack(contactWayList_);
    BodyFields::put(body, "company", company_);
    BodyFields::put(body, "position", position_);
    BodyFields::put(body, "remark", remark_);
    BodyFields::put(body, "school", school_);
    BodyFields::put(body, "grade", grade_);
    return body;
}

void HVModelContactCard::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    // The identifier is read before the texts because the lambda below names the card by it.
    // Fields without a key here, such as cardID_, contactID_ and the first and last name, keep
    // their values.
    serverID_ = JsonFields::int64(body, "id");
    userID_ = JsonFields::int64(body, "userId");
    type_ = JsonFields::int64(body, "cardType");
    const auto card = [this] { return "card " + std::to_string(serverID_.value_or(0)); };
    alias_ = ReceivedName::capped(JsonFields::text(body, "name"), "the alias", card);
    birthday_ = JsonFields::int64(body, "birthday");
    const JsonFields::Json* photoInfo = JsonFields::object(body, "photoInfo");
    // Without photo information the type becomes 0 and the resource identifier absent, so an
    // earlier photo does not survive a new body.
    headerPhotoType_ = photoInfo ? JsonFields::int64(*photoInfo, "photoType").value_or(0) : 0;
    photoResId_ = photoInfo ? JsonFields::text(*photoInfo, "resourceId") : std::nullopt;
    sign_ = ReceivedName::capped(JsonFields::text(body, "sign"), "the signature", card);
    district_ = JsonFields::text(body, "district");
    contactWayList_ = RecordLists::parse<HVModelContactWay>(body, "contactWays");
    company_ = ReceivedName::capped(JsonFields::text(body, "company"), "the company", card);
    position_ = JsonFields::text(body, "position");
    status_ = JsonFields::int64(body, "status").value_or(0);
    firstSyncTime_ = JsonFields::int64(body, "firstSynchTime");
    syncTime_ = JsonFields::int64(body, "synchTime");
    remark_ = ReceivedName::capped(JsonFields::text(body, "remark"), "the remark name", card);
    sex_ = JsonFields::int64(body, "sex");
    school_ = JsonFields::text(body, "school");
    grade_ = JsonFields::text(body, "grade");
}

}  // namespace quenta
