#include "Core/Model/HVModelOrganizationMember.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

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
    return std::make_shared<HVModelOrganizationMember>(*this);
}

nlohmann::json HVModelOrganizationMember::packJsonData() const {
    using JsonFields::putIfPresent;
    JsonFields::Json body = JsonFields::Json::object();
    putIfPresent(body, "id", memberID_);
    putIfPresent(body, "orgId", orgID_);
    putIfPresent(body, "name", name_);
    putIfPresent(body, "photoResId", photoResId_);
    putIfPresent(body, "company", company_);
    putIfPresent(body, "position", position_);
    putIfPresent(body, "mobile", mobile_);
    putIfPresent(body, "telephone", telephone_);
    putIfPresent(body, "email", email_);
    putIfPresent(body, "fax", fax_);
    putIfPresent(body, "address", address_);
    putIfPresent(body, "roleCode", roleCode_);
    putIfPresent(body, "seq", seq_);
    putIfPresent(body, "status", status_);
    putIfPresent(body, "registered", registered_);
    putIfPresent(body, "createTime", createTime_);
    putIfPresent(body, "modifyTime", modifyTime_);
    return body;
}

void HVModelOrganizationMember::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    memberID_ = JsonFields::int64(body, "id");
    orgID_ = JsonFields::int64(body, "orgId");
    name_ = JsonFields::text(body, "name");
    photoResId_ = JsonFields::text(body, "photoResId");
    company_ = JsonFields::text(body, "company");
    position_ = JsonFields::text(body, "position");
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
