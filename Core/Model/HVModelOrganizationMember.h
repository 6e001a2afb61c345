/*
 * Holds one organisation member and offers it both under the directory's own names and through the
 * common contact interface. Both sets of accessors work on the same private fields, so a write
 * through one is at once visible through the other and in the next packed body. The setters store
 * what they are given without checks: an absent value clears the field and an empty text is kept.
 */
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelUniversalContacterBase.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// One member of an organisation. Its common value is the mobile number, its registration the
// `registered` flag, its sequence `seq` and its signature `signString`.
class HVModelOrganizationMember : public HVModelUniversalContacterBase {
public:
    // Starts with every field unset.
    HVModelOrganizationMember() = default;

    // Gives a new member that holds only the fields the contact interface has in common with it;
    // the caller still has to set the member id and the organisation id.
    static std::shared_ptr<HVModelOrganizationMember> initWithUniversalContacter(
        const HVModelUniversalContacterBase& source);
    // Gives a separate object, so the result can be edited without touching this one.
    std::shared_ptr<HVModelOrganizationMember> copy() const;

    // Every set field but the signature, under the keys it is read from.
    nlohmann::json packJsonData() const;
    // Every field but the signature from its key; a missing key empties the field; anything but
    // an object changes nothing.
    void parseJsonData(const nlohmann::json& body);

    Number memberID() const { return memberID_; }
    void setMemberID(Number value) { memberID_ = value; }
    Number orgID() const { return orgID_; }
    void setOrgID(Number value) { orgID_ = value; }
    // Returns a reference into this object, which follows later writes and must not outlive the
    // member; value() returns a copy of the same number.
    const Text& mobile() const { return mobile_; }
    void setMobile(Text value) { mobile_ = std::move(value); }
    Number seq() const { return seq_; }
    void setSeq(Number value) { seq_ = value; }
    Number registered() const { return registered_; }
    void setRegistered(Number value) { registered_ = value; }
    // Same field as sign(), but returned by reference.
    const Text& signString() const { return signString_; }
    void setSignString(Text value) { signString_ = std::move(value); }

    Text name() const override { return name_; }
    // Unlike the group member's setName, this also accepts an absent or empty name, and it builds
    // no search tokens.
    void setName(Text value) override { name_ = std::move(value); }
    Text value() const override { return mobile_; }
    // Replaces the mobile number, so code that edits a contact through the base class also changes
    // what is packed as "mobile".
    void setValue(Text value) override { mobile_ = std::move(value); }
    Text photoResId() const override { return photoResId_; }
    void setPhotoResId(Text value) override { photoResId_ = std::move(value); }
    Text sign() const override { return signString_; }
    void setSign(Text value) override { signString_ = std::move(value); }
    Text company() const override { return company_; }
    void setCompany(Text value) override { company_ = std::move(value); }
    Text position() const override { return position_; }
    void setPosition(Text value) override { position_ = std::move(value); }
    Text address() const override { return address_; }
    void setAddress(Text value) override { address_ = std::move(value); }
    Text telephone() const override { return telephone_; }
    void setTelephone(Text value) override { telephone_ = std::move(value); }
    Text email() const override { return email_; }
    void setEmail(Text value) override { email_ = std::move(value); }
    Text fax() const override { return fax_; }
    void setFax(Text value) override { fax_ = std::move(value); }
    Number regType() const override { return registered_; }
    // Writes the flag that registered() returns and that is packed as "registered".
    void setRegType(Number value) override { registered_ = value; }
    Text roleCode() const override { return roleCode_; }
    void setRoleCode(Text value) override { roleCode_ = std::move(value); }
    Number status() const override { return status_; }
    void setStatus(Number value) override { status_ = value; }
    Number sequence() const override { return seq_; }
    // Writes the number that seq() returns; its key in the body is "seq", whereas a group member
    // uses "sequence".
    void setSequence(Number value) override { seq_ = value; }
    Number createTime() const override { return createTime_; }
    void setCreateTime(Number value) override { createTime_ = value; }
    Number modifyTime() const override { return modifyTime_; }
    void setModifyTime(Number value) override { modifyTime_ = value; }

private:
    // A new field is picked up by copy() without further work, but has to be added by hand to
    // packJsonData(), parseJsonData() and, if contacts share it, initWithUniversalContacter().
    Number memberID_;
    Number orgID_;
    Text name_;
    Text photoResId_;
    Text company_;
    Text position_;
    Text mobile_;
    Text telephone_;
    Text email_;
    Text fax_;
    Text address_;
    Text roleCode_;
    Number seq_;
    Number status_;
    Number createTime_;
    Number modifyTime_;
    Number registered_;
    // Left out of the JSON body in both directions, so it has to be kept by other means if it must
    // survive a round trip.
    Text signString_;
};

}  // namespace quenta
