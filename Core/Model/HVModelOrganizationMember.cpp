/*
 * Makes directory members from contact records, copies them, and converts them to and from JSON.
 * Packing and parsing use the same keys, so a new field that travels in the body needs a line in
 * each. The signature takes no part in either, so it reaches a member only through a setter or a
 * copy.
 */
#include "Core/Model/HVModelOrganizationMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

// The source's common value becomes the mobile number and its registration type the `registered`
// flag. Ids, role code, sequence, status, times and signature are not taken over, even when the
// source has them.
std::shared_ptr<HVModelOrganizationMember> HVModelOrganizationMember::initWithUniversalContacter(
    const HVModelUniversalContacterBase& source) {
    auto member = std::make_shared<HVModelOrganizationMember>();
    member->name_ = source.name();
    member->photoResId_ = source.photoResId();
    member->company_ = source.company();
    member->position_ = source.position();
    member->mobile_ = source.value();
    member->telephone_ = source.telephone();
    member->email_ = source.email();
    member->fax_ = source.fax();
    member->address_ = source.address();
    member->registered_ = source.regType();
    return member;
}

std::shared_ptr<HVModelOrganizationMember> HVModelOrganizationMember::copy() const {
    // The copy constructor takes all fields, signature included, which a trip through
    // packJsonData() and parseJsonData() would leave out. The fields are plain values, so later
    // changes to either object do not show in the other.
    return std::make_shared<HVModelOrganizationMember>(*this);
}

nlohmann::json HVModelOrganizationMember::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", memberID_);
    BodyFields::put(body, "orgId", orgID_);
    BodyFields::put(body, "name", name_);
    BodyFields::put(body, "photoResId", photoResId_);
    BodyFields::put(body, "company", company_);
    BodyFields::put(body, "position", position_);
    BodyFields::put(body, "mobile", mobile_);
    BodyFields::put(body, "telephone", telephone_);
    BodyFields::put(body, "email", email_);
    BodyFields::put(body, "fax", fax_);
    BodyFields::put(body, "address", address_);
    BodyFields::put(body, "roleCode", roleCode_);
    BodyFields::put(body, "seq", seq_);
    BodyFields::put(body, "status", status_);
    BodyFields::put(body, "registered", registered_);
    BodyFields::put(body, "createTime", createTime_);
    BodyFields::put(body, "modifyTime", modifyTime_);
    return body;
}

// An object that is parsed a second time keeps its earlier signature, while its other fields are
// replaced or emptied.
void HVModelOrganizationMember::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    memberID_ = JsonFields::int64(body, "id");
    orgID_ = JsonFields::int64(body, "orgId");
    // The label reads memberID_ when called, so the id has to be parsed before the name and the
    // position. Without an id it says "directory member 0".
    const auto member = [this] { return "directory member " + std::to_string(memberID_.value_or(0)); };
    name_ = ReceivedName::capped(JsonFields::text(body, "name"), "the name", member);
    photoResId_ = JsonFields::text(body, "photoResId");
    company_ = JsonFields::text(body, "company");
    // Name and position are the two texts that pass through ReceivedName::capped here; the rest
    // are stored as read.
    position_ = ReceivedName::capped(JsonFields::text(body, "position"), "the position", member);
    mobile_ = JsonFields::text(body, "mobile");
    telephone_ = JsonFields::text(body, "telephone");
    email_ = JsonFields::text(body, "email");
    fax_ = JsonFields::text(body, "fax");
    address_ = JsonFields::text(body, "address");
    roleCode_ = JsonFields::text(body, "roleCode");
    seq_ = JsonFields::int64(body, "seq");
    status_ = JsonFields::int64(body, "status");
    createTime_ = JsonFields::int64(body, "createTime");
    modifyTime_ = JsonFields::int64(body, "modifyTime");
    registered_ = JsonFields::int64(body, "registered");
}

}  // namespace quenta
