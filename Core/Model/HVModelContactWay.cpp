/*
 * Creates contact ways, recognises mobile numbers by their form, orders ways for display and
 * converts them to and from JSON. The type code set at creation or by parsing decides the place in
 * the order. It must also be present for isMobile(), which otherwise judges the value alone.
 */
#include "Core/Model/HVModelContactWay.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta {

// The kind is not a type code for 0 to 3: kind 1 gives type 199, not 1, and kind 2 gives 201. From
// 4 on it is taken over unchanged, so 5 gives type 5 with no label.
std::shared_ptr<HVModelContactWay> HVModelContactWay::initWithType(int64_t kind) {
    auto way = std::make_shared<HVModelContactWay>();
    switch (kind) {
    case 0: way->type_ = kTypeMobile; way->name_ = "手机"; break;
    case 1: way->type_ = kTypeEmail; way->name_ = "电子邮件"; break;
    case 2: way->type_ = 201; way->name_ = "QQ"; break;
    case 3: way->type_ = 301; way->name_ = "新浪微博"; break;
    default: way->type_ = kind; break;
    }
    return way;
}

std::shared_ptr<HVModelContactWay> HVModelContactWay::initWithUniversalContacter(
    const HVModelUniversalContacterBase& source) {
    auto way = initWithType(0);
    way->value_ = source.value();
    way->regType_ = source.regType();
    return way;
}

std::shared_ptr<HVModelContactWay> HVModelContactWay::copy() const {
    return std::make_shared<HVModelContactWay>(*this);
}

bool HVModelContactWay::isMobile() const {
    if (!type_ || !value_) return false;
    // The length is counted in UTF-16 units, not bytes, so "+861" needs exactly ten more units to
    // reach 14.
    const size_t length = UnicodeText::utf16Length(*value_);
    return (length == 11 && value_->starts_with("1")) || (length == 14 && value_->starts_with("+861"));
}

bool HVModelContactWay::isEqualWithContactWay(const HVModelContactWay& other) const {
    return type_ == other.type_ && name_ == other.name_ && value_ == other.value_;
}

std::function<bool(const HVModelContactWay&, const HVModelContactWay&)> HVModelContactWay::getHalvoSortDescriptors() {
    // No way carries an online state, so that first key orders nothing. std::optional orders an
    // absent value before every present one.
    return [](const HVModelContactWay& a, const HVModelContactWay& b) {
        // The comparison is reversed to put higher flags first, which also puts an absent flag
        // last: 1, 0, absent. Ways equal in all three keys compare false both ways, as a sort
        // requires.
        if (a.bindingType_ != b.bindingType_) return a.bindingType_ > b.bindingType_;
        if (a.type_ != b.type_) return a.type_ < b.type_;
        return a.value_ < b.value_;
    };
}

nlohmann::json HVModelContactWay::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", serverID_);
    BodyFields::put(body, "type", type_);
    BodyFields::put(body, "name", name_);
    BodyFields::put(body, "value", value_);
    BodyFields::put(body, "bound", bindingType_);
    BodyFields::put(body, "registered", regType_);
    return body;
}

void HVModelContactWay::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    // Read first, since the lambda for the name uses it. contactWayID_ and cardID_ are not part of
    // the body and stay as they are.
    serverID_ = JsonFields::int64(body, "id");
    type_ = JsonFields::int64(body, "type");
    name_ = ReceivedName::capped(JsonFields::text(body, "name"), "the name",
                                 [this] { return "contact way " + std::to_string(serverID_.value_or(0)); });
    value_ = JsonFields::text(body, "value");
    bindingType_ = JsonFields::int64(body, "bound");
    regType_ = JsonFields::int64(body, "registered");
}

}  // namespace quenta
