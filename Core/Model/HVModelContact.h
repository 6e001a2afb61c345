#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVSearchMethods.h"
#include "Core/Utils/LazyValue.h"

namespace quenta {

// One contact: the card the service keeps for the person (the active card) and the card from the
// phone's address book (the local, inactive card), from which the shown name, company, photo and
// contact ways are derived.
class HVModelContact : public HVModelUniversalContacterBase, public HVSearchMethods {
public:
    using WayList = HVModelContactCard::WayList;
    using Tokens = std::vector<std::string>;

    HVModelContact() = default;

    // A contact whose local card is made from any contact-like record.
    static std::shared_ptr<HVModelContact> initWithUniversalContacter(const HVModelUniversalContacterBase& source);
    // A new contact with copies of both cards, the generated name stored and the search tokens.
    std::shared_ptr<HVModelContact> copy() const;

    // The display name: "L(S)" for a local alias L beside a different alias S of a server-backed
    // active card, else the one there is, else the local card's first name.
    Text genName() const;
    // The stored name, generated and stored first when it is empty.
    const Text& getName();
    // The search tokens of the stored name, built on first use (also when threads that share the
    // contact read them at once).
    const Tokens& nameWordsArray() const;
    void setNameWordsArray(std::optional<Tokens> tokens) { nameWordsArray_.set(std::move(tokens)); }

    Text getSign() const;
    Text getCompany() const;
    Text getPhotoResID() const;
    // The active card's ways, then the local card's, each equal way (type, label, value) once.
    WayList getContactWays() const;
    // A mobile way of the active card, or failing that of the local card, is registered.
    bool isRegister() const;
    bool isValid() const;
    // A way value of either card contains the text (case-sensitive).
    bool isMatchContactWayListWithMobile(const std::string& text) const;
    // The search of the contact screens: by number, by name, or by pinyin of the name.
    bool keywordHasInCapital(std::string_view keyword) const override;

    nlohmann::json packJsonData() const;
    // Anything but an object changes nothing; a missing card key keeps the card held.
    void parseJsonData(const nlohmann::json& body);

    Number serverID() const { return serverID_; }
    void setServerID(Number value) { serverID_ = value; }
    Number contactID() const { return contactID_; }
    void setContactID(Number value) { contactID_ = value; }
    Number abPersonID() const { return abPersonID_; }
    void setAbPersonID(Number value) { abPersonID_ = value; }
    Number userID() const { return userID_; }
    void setUserID(Number value) { userID_ = value; }
    Number exchangeTime() const { return exchangeTime_; }
    void setExchangeTime(Number value) { exchangeTime_ = value; }
    const std::shared_ptr<HVModelContactCard>& activedCard() const { return activedCard_; }
    void setActivedCard(std::shared_ptr<HVModelContactCard> card) { activedCard_ = std::move(card); }
    const std::shared_ptr<HVModelContactCard>& inActivedCard() const { return inActivedCard_; }
    void setInActivedCard(std::shared_ptr<HVModelContactCard> card) { inActivedCard_ = std::move(card); }
    Number mark() const { return mark_; }
    void setMark(Number value) { mark_ = value; }
    Number selfCardID() const { return selfCardID_; }
    void setSelfCardID(Number value) { selfCardID_ = value; }
    Number isReaded() const { return isReaded_; }
    void setIsReaded(Number value) { isReaded_ = value; }
    Number updateTime() const { return updateTime_; }
    void setUpdateTime(Number value) { updateTime_ = value; }

    // Common getters. `name` is the generated display name; `setName` stores the contact's own
    // name ("未命名" for an absent or empty one) with its search tokens.
    Text name() const override { return genName(); }
    void setName(Text value) override;
    Text value() const override;
    // Makes the local card from the number, only when there is none yet.
    void setValue(Text value) override;
    Text photoResId() const override;
    void setPhotoResId(Text value) override;
    Text sign() const override;
    void setSign(Text value) override;
    Number regType() const override { return isRegister() ? 1 : 0; }
    Number status() const override { return status_; }
    void setStatus(Number value) override { status_ = value; }

private:
    HVModelContactCard& localCardCreatingIt();

    Number serverID_;
    Number contactID_;
    Number abPersonID_;
    Number userID_;
    Number exchangeTime_;
    std::shared_ptr<HVModelContactCard> activedCard_;
    std::shared_ptr<HVModelContactCard> inActivedCard_;
    Number mark_;
    Number selfCardID_;
    Number isReaded_;
    Number updateTime_;
    Text name_;
    LazyValue<Tokens> nameWordsArray_;
    Number status_;
};

}  // namespace quenta
