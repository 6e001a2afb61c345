#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelContactWay.h"

namespace quenta {

// One business card: the card the service keeps for a person, or the card taken from the phone's
// address book, with its contact ways.
class HVModelContactCard : public HVModelUniversalContacterBase {
public:
    using WayList = std::vector<std::shared_ptr<HVModelContactWay>>;

    HVModelContactCard() = default;

    // A card named `name` holding one mobile way with the number; nothing without a number.
    static std::shared_ptr<HVModelContactCard> cardWithMobile(const Text& mobile, const Text& name);
    // The same, named by the number itself.
    static std::shared_ptr<HVModelContactCard> cardWithMobile(const Text& mobile);
    static std::shared_ptr<HVModelContactCard> initWithUniversalContacter(const HVModelUniversalContacterBase& source);
    // A card with copies of every field; its way list holds the same way objects.
    std::shared_ptr<HVModelContactCard> copy() const;

    // Backed by the service: the card has a positive service identifier.
    bool isServerBacked() const { return serverID_ && *serverID_ > 0; }
    bool isValid() const { return !contactWayList_.empty(); }
    // Every way whose value equals the number gets `regType`; nothing for an absent or empty number.
    void setMobileRegType(const Text& mobile, int64_t regType);

    nlohmann::json packJsonData() const;
    // Anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);

    Number cardID() const { return cardID_; }
    void setCardID(Number value) { cardID_ = value; }
    Number contactID() const { return contactID_; }
    void setContactID(Number value) { contactID_ = value; }
    Number serverID() const { return serverID_; }
    void setServerID(Number value) { serverID_ = value; }
    Number userID() const { return userID_; }
    void setUserID(Number value) { userID_ = value; }
    const Text& alias() const { return alias_; }
    void setAlias(Text value) { alias_ = std::move(value); }
    Number type() const { return type_; }
    void setType(Number value) { type_ = value; }
    const Text& firstName() const { return firstName_; }
    void setFirstName(Text value) { firstName_ = std::move(value); }
    const Text& lastName() const { return lastName_; }
    void setLastName(Text value) { lastName_ = std::move(value); }
    Number headerPhotoType() const { return headerPhotoType_; }
    void setHeaderPhotoType(Number value) { headerPhotoType_ = value; }
    Number isReaded() const { return isReaded_; }
    void setIsReaded(Number value) { isReaded_ = value; }
    Number sex() const { return sex_; }
    void setSex(Number value) { sex_ = value; }
    Number source() const { return source_; }
    void setSource(Number value) { source_ = value; }
    const Text& district() const { return district_; }
    void setDistrict(Text value) { district_ = std::move(value); }
    const Text& remark() const { return remark_; }
    void setRemark(Text value) { remark_ = std::move(value); }
    Number birthday() const { return birthday_; }
    void setBirthday(Number value) { birthday_ = value; }
    Number firstSyncTime() const { return firstSyncTime_; }
    void setFirstSyncTime(Number value) { firstSyncTime_ = value; }
    Number create_time() const { return create_time_; }
    void setCreate_time(Number value) { create_time_ = value; }
    Number syncTime() const { return syncTime_; }
    void setSyncTime(Number value) { syncTime_ = value; }
    const WayList& contactWayList() const { return contactWayList_; }
    WayList& contactWayList() { return contactWayList_; }
    void setContactWayList(WayList value) { contactWayList_ = std::move(value); }
    const Text& school() const { return school_; }
    void setSchool(Text value) { school_ = std::move(value); }
    const Text& grade() const { return grade_; }
    void setGrade(Text value) { grade_ = std::move(value); }

    // Common getters: name is the alias, address the district, value the first way's value,
    // regType whether a mobile way is registered.
    Text name() const override { return alias_; }
    void setName(Text value) override { alias_ = std::move(value); }
    Text value() const override;
    Number regType() const override;
    Text address() const override { return district_; }
    void setAddress(Text value) override { district_ = std::move(value); }
    Text photoResId() const override { return photoResId_; }
    void setPhotoResId(Text value) override { photoResId_ = std::move(value); }
    Text sign() const override { return sign_; }
    void setSign(Text value) override { sign_ = std::move(value); }
    Text company() const override { return company_; }
    void setCompany(Text value) override { company_ = std::move(value); }
    Text position() const override { return position_; }
    void setPosition(Text value) override { position_ = std::move(value); }
    Number status() const override { return status_; }
    void setStatus(Number value) override { status_ = value; }
    Number modifyTime() const override { return modifyTime_; }
    void setModifyTime(Number value) override { modifyTime_ = value; }

private:
    Number cardID_;
    Number contactID_;
    Number serverID_;
    Number userID_;
    Text alias_;
    Number type_;
    Text firstName_;
    Text lastName_;
    Number headerPhotoType_;
    Number isReaded_;
    Number sex_;
    Text sign_;
    Number source_;
    Text company_;
    Text position_;
    Text district_;
    Text remark_;
    Number birthday_;
    Number firstSyncTime_;
    Number create_time_;
    Number modifyTime_;
    Number syncTime_;
    Number status_;
    WayList contactWayList_;
    Text photoResId_;
    Text school_;
    Text grade_;
};

}  // namespace quenta
