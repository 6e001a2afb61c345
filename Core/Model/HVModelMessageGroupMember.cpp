/*
 * Builds a group member from another contact record or from a JSON body, writes it back, and
 * matches it against a search keyword. The constructor and the parser both hand the name to
 * setName, which makes the pinyin tokens together with it, so a search never meets tokens of an
 * older name. The group id and the invitation link are not part of the body; the group sets the id
 * after parsing its members.
 */
#include "Core/Model/HVModelMessageGroupMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Model/PinyinMatch.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/Utils.h"

namespace quenta {

using JsonFields::Json;

// The contact's common value becomes the login name. Group id, status, sequence, title, role code
// and the SMS setting stay unset for the caller to fill.
HVModelMessageGroupMember::HVModelMessageGroupMember(const HVModelUniversalContacterBase& source)
    : loginName_(source.value()),
      sign_(source.sign()),
      headerResID_(source.photoResId()),
      regType_(source.regType()),
      company_(source.company()),
      position_(source.position()),
      email_(source.email()),
      fax_(source.fax()),
      address_(source.address()),
      telephone_(source.telephone()) {
    // The name goes through setName, not the initializer list, because only setName builds the
    // search tokens.
    setName(source.name());
}

void HVModelMessageGroupMember::setName(Text name) {
    // An unchanged name returns early too, which spares rebuilding the tokens.
    if (!name || name->empty() || name == name_) return;
    // The tokens have to be made first: the next line moves the text out of `name`.
    nameWordsArray_ = Utils::makePinYinArrayForString(*name);
    name_ = std::move(name);
}

bool HVModelMessageGroupMember::keywordHasInCapital(std::string_view keyword) const {
    if (keyword.empty()) return false;
    if (loginName_ && Utils::rangeOfToString(*loginName_, keyword)) return true;
    size_t firstLength = 0;
    UnicodeText::nextCodePoint(keyword, firstLength);
    // A Chinese character takes several bytes in UTF-8, so the whole first code point is cut out
    // for the test. The result settles the branch: a keyword that begins with such a character is
    // not tried as pinyin.
    if (FilterUtils::isChineseString(keyword.substr(0, firstLength))) {
        return name_ && Utils::rangeOfToString(*name_, keyword);
    }
    // The keyword is lowercased, so "ZS" and "zs" give the same result.
    return nameWordsArray_ && PinyinMatch::matches(*nameWordsArray_, UnicodeText::lowercased(keyword));
}

Json HVModelMessageGroupMember::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "loginName", loginName_);
    BodyFields::put(body, "name", name_);
    BodyFields::put(body, "sign", sign_);
    BodyFields::put(body, "photoResId", headerResID_);
    BodyFields::put(body, "registered", regType_);
    BodyFields::put(body, "status", status_);
    BodyFields::put(body, "forbidSmsDown", forbidSmsDown_);
    BodyFields::put(body, "title", title_);
    BodyFields::put(body, "sequence", sequence_);
    BodyFields::put(body, "company", company_);
    BodyFields::put(body, "position", position_);
    BodyFields::put(body, "address", address_);
    BodyFields::put(body, "fax", fax_);
    BodyFields::put(body, "email", email_);
    BodyFields::put(body, "telephone", telephone_);
    BodyFields::put(body, "roleCode", roleCode_);
    return body;
}

void HVModelMessageGroupMember::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    // Read first because the label below shows the login name, or "?" when there is none.
    loginName_ = JsonFields::text(body, "loginName");
    const auto member = [this] { return "group member " + loginName_.value_or("?"); };
    setName(ReceivedName::capped(JsonFields::text(body, "name"), "the name", member));
    sign_ = ReceivedName::capped(JsonFields::text(body, "sign"), "the signature", member);
    headerResID_ = JsonFields::text(body, "photoResId");
    regType_ = JsonFields::int64(body, "registered");
    status_ = JsonFields::int64(body, "status");
    forbidSmsDown_ = JsonFields::int64(body, "forbidSmsDown");
    title_ = ReceivedName::capped(JsonFields::text(body, "title"), "the title", member);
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
