#include "Core/Model/HVModelMessageGroupMember.h"

#include "Core/Model/JsonFields.h"
#include "Core/Model/PinyinKeywordMatch.h"
#include "Core/Model/SearchTokens.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta {

using JsonFields::Json;

std::shared_ptr<HVModelMessageGroupMember> HVModelMessageGroupMember::initWithUniversalContacter(
    const HVModelUniversalContacterBase& source) {
    auto member = std::make_shared<HVModelMessageGroupMember>();
    member->setName(source.name());
    member->loginName_ = source.value();
    member->sign_ = source.sign();
    member->headerResID_ = source.photoResId();
    member->regType_ = source.regType();
    member->company_ = source.company();
    member->position_ = source.position();
    member->email_ = source.email();
    member->fax_ = source.fax();
    member->address_ = source.address();
    member->telephone_ = source.telephone();
    return member;
}

void HVModelMessageGroupMember::setName(Text name) {
    if (!name || name->empty() || name == name_) return;
    nameWordsArray_ = SearchTokens::fromName(*name);
    name_ = std::move(name);
}

bool HVModelMessageGroupMember::keywordHasInCapital(std::string_view keyword) const {
    if (keyword.empty()) return false;
    if (loginName_ && loginName_->find(keyword) != std::string::npos) return true;
    size_t afterFirst = 0;
    if (SearchTokens::isChineseCharacter(UnicodeText::nextCodePoint(keyword, afterFirst))) {
        return name_ && name_->find(keyword) != std::string::npos;
    }
    return nameWordsArray_ && PinyinKeywordMatch::matches(*nameWordsArray_, UnicodeText::lowercased(keyword));
}

Json HVModelMessageGroupMember::packJsonData() const {
    using JsonFields::putIfPresent;
    Json body = Json::object();
    putIfPresent(body, "loginName", loginName_);
    putIfPresent(body, "name", name_);
    putIfPresent(body, "sign", sign_);
    putIfPresent(body, "photoResId", headerResID_);
    putIfPresent(body, "registered", regType_);
    putIfPresent(body, "status", status_);
    putIfPresent(body, "forbidSmsDown", forbidSmsDown_);
    putIfPresent(body, "title", title_);
    putIfPresent(body, "sequence", sequence_);
    putIfPresent(body, "company", company_);
    putIfPresent(body, "position", position_);
    putIfPresent(body, "address", address_);
    putIfPresent(body, "fax", fax_);
    putIfPresent(body, "email", email_);
    putIfPresent(body, "telephone", telephone_);
    putIfPresent(body, "roleCode", roleCode_);
    return body;
}

void HVModelMessageGroupMember::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    loginName_ = JsonFields::text(body, "loginName");
    setName(JsonFields::text(body, "name"));
    sign_ = JsonFields::text(body, "sign");
    headerResID_ = JsonFields::text(body, "photoResId");
    regType_ = JsonFields::int64(body, "registered");
    status_ = JsonFields::int64(body, "status");
    forbidSmsDown_ = JsonFields::int64(body, "forbidSmsDown");
    title_ = JsonFields::text(body, "title");
    sequence_ = JsonFields::int64(body, "sequence");
    company_ = JsonFields::text(body, "company");
    position_ = JsonFields::text(body, "position");
    telephone_ = JsonFields::text(body, "telephone");
    fax_ = JsonFields::text(body, "fax");
    email_ = JsonFields::text(body, "email");
    address_ = JsonFields::text(body, "address");
    roleCode_ = JsonFields::text(body, "roleCode");
}

}  // namespace quenta
