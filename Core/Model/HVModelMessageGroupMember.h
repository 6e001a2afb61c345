#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelUniversalContacterBase.h"
#include "Core/Model/HVSearchMethods.h"

namespace quenta {

// One member of a conversation group. A member who leaves stays stored with `status` 1.
class HVModelMessageGroupMember : public HVModelUniversalContacterBase, public HVSearchMethods {
public:
    HVModelMessageGroupMember() = default;
    // A member with the common fields of any contact-like record. To convert another member, pass
    // it as the base class: a member argument picks the copy constructor.
    explicit HVModelMessageGroupMember(const HVModelUniversalContacterBase& source);

    const Text& loginName() const { return loginName_; }  // the member's mobile; its common `value`
    void setLoginName(Text loginName) { loginName_ = std::move(loginName); }
    const Number& groupID() const { return groupID_; }
    void setGroupID(Number groupID) { groupID_ = groupID; }
    const Text& headerResID() const { return headerResID_; }  // its common `photoResId`
    void setHeaderResID(Text headerResID) { headerResID_ = std::move(headerResID); }
    const Text& invitedUrl() const { return invitedUrl_; }  // link for a member invited by number
    void setInvitedUrl(Text invitedUrl) { invitedUrl_ = std::move(invitedUrl); }
    const Number& forbidSmsDown() const { return forbidSmsDown_; }  // 1: takes no SMS of the group
    void setForbidSmsDown(Number forbidSmsDown) { forbidSmsDown_ = forbidSmsDown; }
    const Text& title() const { return title_; }  // label within the group
    void setTitle(Text title) { title_ = std::move(title); }
    // Search tokens of the name, kept in step with it.
    const std::optional<std::vector<std::string>>& nameWordsArray() const { return nameWordsArray_; }

    // An absent or empty name is ignored; a new name rebuilds the search tokens.
    Text name() const override { return name_; }
    void setName(Text name) override;
    Text value() const override { return loginName_; }
    void setValue(Text value) override { loginName_ = std::move(value); }
    Text photoResId() const override { return headerResID_; }
    void setPhotoResId(Text photoResId) override { headerResID_ = std::move(photoResId); }
    Text sign() const override { return sign_; }
    void setSign(Text sign) override { sign_ = std::move(sign); }
    Text company() const override { return company_; }
    void setCompany(Text company) override { company_ = std::move(company); }
    Text position() const override { return position_; }
    void setPosition(Text position) override { position_ = std::move(position); }
    Text address() const override { return address_; }
    void setAddress(Text address) override { address_ = std::move(address); }
    Text telephone() const override { return telephone_; }
    void setTelephone(Text telephone) override { telephone_ = std::move(telephone); }
    Text email() const override { return email_; }
    void setEmail(Text email) override { email_ = std::move(email); }
    Text fax() const override { return fax_; }
    void setFax(Text fax) override { fax_ = std::move(fax); }
    Number regType() const override { return regType_; }  // 1 registered with the service
    void setRegType(Number regType) override { regType_ = regType; }
    Text roleCode() const override { return roleCode_; }  // "," separated; "QUN-MANAGER" a manager
    void setRoleCode(Text roleCode) override { roleCode_ = std::move(roleCode); }
    Number status() const override { return status_; }  // 1 removed from the group
    void setStatus(Number status) override { status_ = status; }
    Number sequence() const override { return sequence_; }  // sort number within the group
    void setSequence(Number sequence) override { sequence_ = sequence; }

    // By login name, by name for a keyword that begins with a Chinese character, else by pinyin.
    bool keywordHasInCapital(std::string_view keyword) const override;

    nlohmann::json packJsonData() const;
    // A missing "name" keeps the held name; an argument that is not a JSON object changes nothing.
    void parseJsonData(const nlohmann::json& body);

private:
    Text loginName_;
    Number groupID_;
    Text name_;
    Text sign_;
    Text headerResID_;
    Text invitedUrl_;
    Number status_;
    Number regType_;
    Number forbidSmsDown_;
    std::optional<std::vector<std::string>> nameWordsArray_;
    Number sequence_;
    Text title_;
    Text company_;
    Text position_;
    Text email_;
    Text fax_;
    Text address_;
    Text telephone_;
    Text roleCode_;
};

}  // namespace quenta
