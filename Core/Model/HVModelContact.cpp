/*
 * Joins two cards into one contact: the active card, which may be backed by the server, and the
 * local inactive one. Either may be null. Name, company, photo and contact ways are merged from
 * both, mostly with the active card first, while the plain setters write to the local card and
 * create it when needed. The shown name is stored together with its pinyin tokens, and setName
 * keeps the two in step for the keyword search.
 */
#include "Core/Model/HVModelContact.h"

#include <algorithm>

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/PinyinMatch.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/Utils.h"

namespace quenta {

namespace {

constexpr const char* kUnnamed = "未命名";

bool isEmpty(const Text& text) { return !text || text->empty(); }

// Contains a non-empty part (an empty part is never found, as in the platform's search).
bool contains(const Text& text, const std::string& part) {
    return text && !part.empty() && text->find(part) != std::string::npos;
}

}  // namespace

// The source goes into the local card alone; the contact gets no active card and no ids.
std::shared_ptr<HVModelContact> HVModelContact::initWithUniversalContacter(const HVModelUniversalContacterBase& source) {
    auto contact = std::make_shared<HVModelContact>();
    contact->inActivedCard_ = HVModelContactCard::initWithUniversalContacter(source);
    return contact;
}

std::shared_ptr<HVModelContact> HVModelContact::copy() const {
    auto contact = std::make_shared<HVModelContact>();
    contact->serverID_ = serverID_;
    contact->contactID_ = contactID_;
    contact->abPersonID_ = abPersonID_;
    contact->userID_ = userID_;
    contact->exchangeTime_ = exchangeTime_;
    contact->mark_ = mark_;
    contact->selfCardID_ = selfCardID_;
    contact->isReaded_ = isReaded_;
    contact->updateTime_ = updateTime_;
    contact->status_ = status_;
    // Each card goes through its own copy(). Handing over the pointer would let a setter on one
    // contact change the local card of the other.
    if (activedCard_) contact->activedCard_ = activedCard_->copy();
    if (inActivedCard_) contact->inActivedCard_ = inActivedCard_->copy();
    contact->setName(name());
    // Comes after setName, which fills the tokens itself; in the other order the source's tokens
    // would be overwritten.
    contact->nameWordsArray_.set(nameWordsArray());
    return contact;
}

// Builds the name from the cards without storing it. The server's part is the active card's alias,
// or its first name when the alias is empty. With server name "Li Wei" and local alias "Wei" the
// result is "Wei(Li Wei)"; equal names appear once. With neither, the local first name is used,
// and the result may still be empty.
Text HVModelContact::genName() const {
    Text fromServer;
    if (activedCard_ && activedCard_->isServerBacked()) {
        fromServer = isEmpty(activedCard_->alias()) ? activedCard_->firstName() : activedCard_->alias();
    }
    if (!inActivedCard_) return fromServer;
    const Text& localAlias = inActivedCard_->alias();
    Text result;
    if (!isEmpty(fromServer)) {
        result = !isEmpty(localAlias) && localAlias != fromServer ? *localAlias + "(" + *fromServer + ")" : fromServer;
    } else {
        result = localAlias;
    }
    return isEmpty(result) ? inActivedCard_->firstName() : result;
}

const Text& HVModelContact::getName() {
    // Stores the generated name on first use. As setName never stores an empty one, later calls
    // return the stored name, the placeholder included, without consulting the cards again.
    if (isEmpty(name_)) setName(genName());
    return name_;
}

void HVModelContact::setName(Text value) {
    if (isEmpty(value)) {
        name_ = kUnnamed;
        nameWordsArray_.set(Tokens{kUnnamed});
        return;
    }
    // An unchanged name keeps its tokens and spares the conversion to pinyin.
    if (value == name_) return;
    name_ = std::move(value);
    nameWordsArray_.set(Utils::makePinYinArrayForString(*name_));
}

const HVModelContact::Tokens& HVModelContact::nameWordsArray() const {
    // The builder works from a generated name when none is stored but leaves `name_` alone, as
    // this method is const.
    return nameWordsArray_.get([this] {
        const Text shown = isEmpty(name_) ? genName() : name_;
        return isEmpty(shown) ? Tokens{kUnnamed} : Utils::makePinYinArrayForString(*shown);
    });
}

Text HVModelContact::getSign() const { return activedCard_ ? activedCard_->sign() : Text{}; }

Text HVModelContact::getCompany() const {
    const bool serverBacked = activedCard_ && activedCard_->isServerBacked();
    // A filled company on a server-backed card wins. Otherwise an existing local card decides,
    // even when its own company is empty; an active card that is not server-backed is never used
    // here.
    if (serverBacked && !isEmpty(activedCard_->company())) return activedCard_->company();
    if (inActivedCard_) return inActivedCard_->company();
    return serverBacked ? activedCard_->company() : Text{};
}

Text HVModelContact::getPhotoResID() const {
    if (activedCard_ && !isEmpty(activedCard_->photoResId())) return activedCard_->photoResId();
    if (inActivedCard_ && !isEmpty(inActivedCard_->photoResId())) return inActivedCard_->photoResId();
    return {};
}

// Lists the active card's ways before the local ones, so of two equal ways the active card's is
// kept. The entries are the cards' own pointers, not copies.
HVModelContact::WayList HVModelContact::getContactWays() const {
    WayList ways;
    for (const auto* card : {activedCard_.get(), inActivedCard_.get()}) {
        if (!card) continue;
        for (const auto& way : card->contactWayList()) {
            const bool listed = std::any_of(ways.begin(), ways.end(),
                                            [&](const auto& kept) { return kept->isEqualWithContactWay(*way); });
            if (!listed) ways.push_back(way);
        }
    }
    return ways;
}

bool HVModelContact::isRegister() const {
    // Walks the cards themselves rather than getContactWays(), so a way dropped there as a
    // duplicate still counts.
    for (const auto* card : {activedCard_.get(), inActivedCard_.get()}) {
        if (!card) continue;
        for (const auto& way : card->contactWayList()) {
            if (way->isMobile() && way->regType() == 1) return true;
        }
    }
    return false;
}

bool HVModelContact::isValid() const {
    return (activedCard_ && activedCard_->isValid()) || (inActivedCard_ && inActivedCard_->isValid());
}

bool HVModelContact::isMatchContactWayListWithMobile(const std::string& text) const {
    for (const auto* card : {activedCard_.get(), inActivedCard_.get()}) {
        if (!card) continue;
        for (const auto& way : card->contactWayList()) {
            // Compares with every kind of way, not just mobiles, and any part of the value will
            // do: "138" is found in "0138". An empty text matches nothing.
            if (contains(way->value(), text)) return true;
        }
    }
    return false;
}

// Tries the cheaper tests first: contact ways, then the name as typed, then the pinyin tokens. The
// name test is case-sensitive, while the pinyin test gets the keyword in lower case.
bool HVModelContact::keywordHasInCapital(std::string_view keywordText) const {
    if (keywordText.empty()) return false;
    const std::string keyword(keywordText);
    if (isMatchContactWayListWithMobile(keyword)) return true;
    const Text displayName = name();
    size_t firstCharacterEnd = 0;
    UnicodeText::nextCodePoint(keyword, firstCharacterEnd);
    // The first character is cut by code point because a Chinese one takes several bytes in UTF-8.
    // A keyword starting with one is settled by the name alone and never reaches the pinyin test.
    if (FilterUtils::isChineseString(keyword.substr(0, firstCharacterEnd))) return contains(displayName, keyword);
    if (contains(displayName, keyword)) return true;
    return PinyinMatch::matches(nameWordsArray(), UnicodeText::lowercased(keyword));
}

// The first merged way, so the active card's first way when it has any.
Text HVModelContact::value() const {
    const WayList ways = getContactWays();
    return ways.empty() ? Text{} : ways.front()->value();
}

void HVModelContact::setValue(Text value) {
    // Takes effect only while there is no local card; an existing one keeps its ways.
    if (!inActivedCard_) inActivedCard_ = HVModelContactCard::cardWithMobile(value);
}

// Used by the setters only. Setting even an empty value therefore creates the card, while the
// getters report an unset value and create nothing.
HVModelContactCard& HVModelContact::localCardCreatingIt() {
    if (!inActivedCard_) inActivedCard_ = std::make_shared<HVModelContactCard>();
    return *inActivedCard_;
}

// Reads the local card alone, unlike getPhotoResID(), which prefers the active one.
Text HVModelContact::photoResId() const { return inActivedCard_ ? inActivedCard_->photoResId() : Text{}; }
void HVModelContact::setPhotoResId(Text value) { localCardCreatingIt().setPhotoResId(std::move(value)); }
Text HVModelContact::sign() const { return inActivedCard_ ? inActivedCard_->sign() : Text{}; }
void HVModelContact::setSign(Text value) { localCardCreatingIt().setSign(std::move(value)); }

// The exchange time is read by parseJsonData but not written here.
nlohmann::json HVModelContact::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", serverID_);
    BodyFields::put(body, "userId", userID_);
    BodyFields::put(body, "selfCardId", selfCardID_);
    BodyFields::put(body, "status", status_);
    if (activedCard_) body["activeCard"] = activedCard_->packJsonData();
    if (inActivedCard_) body["inactiveCard"] = inActivedCard_->packJsonData();
    return body;
}

void HVModelContact::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    serverID_ = JsonFields::int64(body, "id");
    userID_ = JsonFields::int64(body, "userId");
    // A body without a card object leaves the present card in place, whereas a missing number
    // below or above empties its field. A received card becomes a new object, so holders of the
    // old pointer see no change.
    if (const JsonFields::Json* card = JsonFields::object(body, "activeCard")) {
        activedCard_ = std::make_shared<HVModelContactCard>();
        activedCard_->parseJsonData(*card);
    }
    if (const JsonFields::Json* card = JsonFields::object(body, "inactiveCard")) {
        inActivedCard_ = std::make_shared<HVModelContactCard>();
        inActivedCard_->parseJsonData(*card);
    }
    selfCardID_ = JsonFields::int64(body, "selfCardId");
    exchangeTime_ = JsonFields::int64(body, "exchangeTime");
    status_ = JsonFields::int64(body, "status");
}

}  // namespace quenta
