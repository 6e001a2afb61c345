#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelContactWay.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// Groups the contact ways of a contact, a card or the user's own card by kind (telephones, e-mail,
// instant messaging, social networks, others) and builds the display sections that the contact
// and card screens walk, with their section marks where a screen needs them. An object is refilled
// for each contact or card shown; every fill starts from empty lists.
class HVModelContacterFilterWays {
public:
    using WayList = std::vector<std::shared_ptr<HVModelContactWay>>;
    // One labelled detail of a card, such as "公司" and the company.
    struct DetailRow {
        std::string label;
        std::string value;
        bool operator==(const DetailRow&) const = default;
    };
    using DetailList = std::vector<DetailRow>;
    // An empty placeholder section.
    struct EmptySection {
        bool operator==(const EmptySection&) const = default;
    };
    // Contact ways (the real ones and made-up rows whose name is a label and whose value is the
    // detail), labelled details, or a placeholder.
    using Section = std::variant<EmptySection, WayList, DetailList>;

    // Marks of the sections.
    static constexpr const char* kMarkTop = "#";
    static constexpr const char* kMarkTelephones = "#01";
    static constexpr const char* kMarkSecondTop = "#02";
    static constexpr const char* kMarkEmail = "#03";
    static constexpr const char* kMarkDetails = "#07";
    static constexpr const char* kMarkClosing = "#09";

    // `ownLoginNumber` is the signed-in user's login mobile number (the settings store's), which the
    // card screens set apart.
    explicit HVModelContacterFilterWays(Text ownLoginNumber = {});

    void initArray();
    // The contact detail screen: basic, accounts, personal and remark sections, no marks.
    void filterCommEx(const std::shared_ptr<HVModelContact>& contact);
    // Placeholders, the way lists and the details of both cards, with marks.
    void filterComms(const std::shared_ptr<HVModelContact>& contact);
    // The card screen: the way lists (the user's own number set apart in `defaultCommArray`) and
    // the details, with marks.
    void filterCardComms(const std::shared_ptr<HVModelContactCard>& card);
    // Only sorts the card's ways into the lists.
    void filterInactivedCardComms(const std::shared_ptr<HVModelContactCard>& card);
    // The own-card detail screen: the own number first, then the other ways and details, no marks.
    void filterMySelfCardCommEx(const std::shared_ptr<HVModelMySelfCard>& card);
    // The own card's way lists and details, with marks.
    void filterMySelfCardComms(const std::shared_ptr<HVModelMySelfCard>& card);

    int32_t filterType() const { return filterType_; }
    void setFilterType(int32_t value) { filterType_ = value; }
    const WayList& mobileCommArray() const { return mobileCommArray_; }
    const WayList& emailCommArray() const { return emailCommArray_; }
    const WayList& imCommArray() const { return imCommArray_; }
    const WayList& scCommArray() const { return scCommArray_; }
    const WayList& otherCommArray() const { return otherCommArray_; }
    const WayList& defaultCommArray() const { return defaultCommArray_; }
    const std::vector<Section>& filterDisItemArray() const { return filterDisItemArray_; }
    const std::vector<std::string>& filterDisMarkArray() const { return filterDisMarkArray_; }

    // Telephone type codes: 1 to 5 and 99.
    static bool isMobile(int64_t type);
    static bool isEmail(int64_t type);
    // The way is a mobile (type 1).
    static bool isMobileNumber(const std::shared_ptr<HVModelContactWay>& way);
    // The way's value has the shape of a mobile number.
    static bool hasMobileNumberWithContactWay(const std::shared_ptr<HVModelContactWay>& way);
    // The contact's ways of types 1, 2, 3, 5 and 99 (not the office telephone 4), in order.
    static WayList filterContactMobiles(const std::shared_ptr<HVModelContact>& contact);
    // The values of the contact's telephone ways (types 1 to 5 and 99); ways without a value are left out.
    static std::vector<std::string> filterContactMobilesNumber(const std::shared_ptr<HVModelContact>& contact);
    // The card's telephone ways in display order.
    static WayList filterContactMobilesWithCard(const std::shared_ptr<HVModelContactCard>& card);
    // The value of the contact's first telephone way.
    static Text filterMobileNumber(const std::shared_ptr<HVModelContact>& contact);
    // The contact has a mobile way (type 1) whose value is not the user's own login number.
    static bool hasMobileNumberWithContacter(const std::shared_ptr<HVModelContact>& contact);
    // The contact has a mobile way (type 1) whose value contains the text.
    static bool isEqualToMobileNumberWithContacter(const std::shared_ptr<HVModelContact>& contact, const std::string& text);
    // The card's alias, else the value of its first telephone way in display order, else the alias.
    static Text getContactAliasWithCard(const std::shared_ptr<HVModelContactCard>& card);
    // The contact's display name, else the value of its first telephone way (not office), else the name.
    static Text getContactAliasWithContact(const std::shared_ptr<HVModelContact>& contact);
    static Text getAliasWithContacter(const std::shared_ptr<HVModelUniversalContacterBase>& contacter);
    // The value of the last registered telephone way in display order; the empty text when none.
    static std::string getContactDefaultMobileWithCard(const std::shared_ptr<HVModelContactCard>& card);

private:
    // Sorts ways into the five lists; with `ownNumberApart`, telephone ways of the own number go
    // to `defaultCommArray`.
    void sortWays(const WayList& ways, bool ownNumberApart);
    void appendSection(Section section, const char* mark);
    void appendWayListsWithMarks();
    bool isOwnNumber(const Text& value) const;

    Text ownLoginNumber_;
    int32_t filterType_ = 0;
    WayList mobileCommArray_;
    WayList emailCommArray_;
    WayList imCommArray_;
    WayList scCommArray_;
    WayList otherCommArray_;
    WayList defaultCommArray_;
    std::vector<Section> filterDisItemArray_;
    std::vector<std::string> filterDisMarkArray_;
};

}  // namespace quenta
