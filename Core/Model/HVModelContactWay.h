#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelUniversalContacterBase.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// One way to reach a person: a telephone number, an e-mail address, an instant-messaging or a
// social-network account, told apart by its type code.
class HVModelContactWay : public HVModelUniversalContacterBase {
public:
    // Type codes of the families.
    static constexpr int64_t kTypeMobile = 1;
    static constexpr int64_t kTypeFixedLine = 2;
    static constexpr int64_t kTypeHome = 3;
    static constexpr int64_t kTypeOffice = 4;
    static constexpr int64_t kTypeFax = 5;
    static constexpr int64_t kTypeOtherTelephone = 99;
    static constexpr int64_t kTypeEmail = 199;
    static constexpr int64_t kTypeOtherIm = 299;
    static constexpr int64_t kTypeOtherSocial = 399;

    HVModelContactWay() = default;

    // Kind 0 a mobile way ("手机"), 1 e-mail ("电子邮件"), 2 QQ, 3 新浪微博; any other kind becomes the
    // type code itself, without a label.
    static std::shared_ptr<HVModelContactWay> initWithType(int64_t kind);
    // A mobile way carrying the value and registration of any contact-like record.
    static std::shared_ptr<HVModelContactWay> initWithUniversalContacter(const HVModelUniversalContacterBase& source);
    std::shared_ptr<HVModelContactWay> copy() const;

    // True when the way has a type and its value is 11 characters beginning "1" or 14 beginning
    // "+861", whatever the type code.
    bool isMobile() const;
    // Same type, label and value (an absent value equals only an absent value).
    bool isEqualWithContactWay(const HVModelContactWay& other) const;
    // The display order of ways: binding flag descending, then type and value ascending (absent
    // values first).
    static std::function<bool(const HVModelContactWay&, const HVModelContactWay&)> getHalvoSortDescriptors();

    nlohmann::json packJsonData() const;
    // Reads "id", "type", "name", "value", "bound" and "registered"; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);

    Number contactWayID() const { return contactWayID_; }
    void setContactWayID(Number value) { contactWayID_ = value; }
    Number cardID() const { return cardID_; }
    void setCardID(Number value) { cardID_ = value; }
    Number serverID() const { return serverID_; }
    void setServerID(Number value) { serverID_ = value; }
    Number bindingType() const { return bindingType_; }
    void setBindingType(Number value) { bindingType_ = value; }
    Number type() const { return type_; }
    void setType(Number value) { type_ = value; }

    Text name() const override { return name_; }
    void setName(Text value) override { name_ = std::move(value); }
    Text value() const override { return value_; }
    void setValue(Text value) override { value_ = std::move(value); }
    Number regType() const override { return regType_; }
    void setRegType(Number value) override { regType_ = value; }

private:
    Number contactWayID_;
    Number cardID_;
    Number serverID_;
    Number bindingType_;
    Number regType_;
    Number type_;
    Text name_;
    Text value_;
};

}  // namespace quenta
