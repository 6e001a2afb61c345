/*
 * Sorts the ways of a contact or card into lists by type code and arranges them, together with the
 * card's details, into sections for a screen. The section builders first clear the shared lists,
 * then sort the ways, then append sections, so the object holds the result of the last call that
 * was given a contact or card. The two builders ending in "Ex" turn details into way rows and add
 * no marks; the others use labelled detail rows and give each section a mark. The remaining
 * methods answer questions about numbers and names without touching those lists.
 */
#include "Core/Model/HVModelContacterFilterWays.h"

#include <algorithm>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/Utils.h"

namespace quenta {

namespace {

// The labelled details of a card.
enum class Detail { company, position, address, school, grade, birthday, remark };

// The switch has no default, so a compiler that checks enum switches can report a detail added
// without a label.
const char* labelOf(Detail detail) {
    switch (detail) {
    case Detail::company: return "公司";
    case Detail::position: return "职位";
    case Detail::address: return "地址";
    case Detail::school: return "学校";
    case Detail::grade: return "年级";
    case Detail::birthday: return "生日";
    case Detail::remark: return "备注";
    }
    return "";
}

// The details of a contact's card or of the own card.
struct CardDetails {
    // Both card classes are reduced to this one form so that the row builders need a single
    // version. The district is shown as Detail::address, and the sex is used by filterComms alone.
    Text company, position, district, school, grade, remark;
    Number birthday, sex;
};

// The values are matched to the fields by position. Six of them share one type, so a swapped pair
// would still compile and show under the wrong label; keep both overloads in the order of the
// struct.
CardDetails detailsOf(const HVModelContactCard& card) {
    return {card.company(), card.position(), card.district(), card.school(), card.grade(),
            card.remark(), card.birthday(), card.sex()};
}

CardDetails detailsOf(const HVModelMySelfCard& card) {
    return {card.company, card.position, card.district, card.school, card.grade,
            card.remark, card.birthday, card.sex};
}

bool isPresent(const Text& text) { return text && !text->empty(); }

// The shown text of one detail, when the card has it: a non-empty text, or any birthday.
Text detailText(const CardDetails& card, Detail detail) {
    // An empty text becomes an absent one, so callers need to test only for presence.
    auto shown = [](const Text& text) { return text && !text->empty() ? text : Text{}; };
    switch (detail) {
    case Detail::company: return shown(card.company);
    case Detail::position: return shown(card.position);
    case Detail::address: return shown(card.district);
    case Detail::school: return shown(card.school);
    case Detail::grade: return shown(card.grade);
    case Detail::remark: return shown(card.remark);
    case Detail::birthday:
        // Presence decides, not the number, so a stored birthday of 0 is shown too.
        return card.birthday ? Text(Utils::getStringWithNormalDate(CoreUtils::getDateFormatWithLong(*card.birthday)))
                             : Text{};
    }
    return {};
}

// Appends a made-up way row for the card's detail, when it has one.
void appendRow(HVModelContacterFilterWays::WayList& rows, const CardDetails* card, Detail detail) {
    // Callers pass null for a card the contact lacks, which lets them loop over both cards without
    // checks.
    if (!card) return;
    const Text text = detailText(*card, detail);
    if (!text) return;
    // The row gets a label and a value but no type, so isMobile() is false for it whatever its
    // text looks like.
    auto row = std::make_shared<HVModelContactWay>();
    row->setName(labelOf(detail));
    row->setValue(text);
    rows.push_back(std::move(row));
}

// Only the shared pointers are copied, so a section holds the same way objects as the sorted list.
void appendAll(HVModelContacterFilterWays::WayList& rows, const HVModelContacterFilterWays::WayList& ways) {
    rows.insert(rows.end(), ways.begin(), ways.end());
}

// The card's details as labelled rows, in the given order.
HVModelContacterFilterWays::DetailList detailRows(const CardDetails& card, std::initializer_list<Detail> order) {
    HVModelContacterFilterWays::DetailList rows;
    for (const Detail detail : order) {
        if (Text text = detailText(card, detail)) rows.push_back({labelOf(detail), std::move(*text)});
    }
    return rows;
}

// The details of a card screen, in its order.
constexpr std::initializer_list<Detail> kCardOrder = {Detail::company, Detail::position, Detail::school,
                                                      Detail::grade, Detail::address, Detail::birthday,
                                                      Detail::remark};

const char* sexText(int64_t sex) { return sex == 1 ? "男" : sex == 2 ? "女" : "保密"; }

// An absent type is not a telephone. This tests the type code, unlike
// HVModelContactWay::isMobile(), which tests the value.
bool isTelephoneType(const Number& type) { return type && HVModelContacterFilterWays::isMobile(*type); }

}  // namespace

HVModelContacterFilterWays::HVModelContacterFilterWays(Text ownLoginNumber) : ownLoginNumber_(std::move(ownLoginNumber)) {}

// Has to run before sortWays and appendSection, which only append; without it the rows of the
// previous contact would remain. The builders call it after their null check, so a null argument
// leaves the earlier result in place.
void HVModelContacterFilterWays::initArray() {
    for (WayList* list : {&mobileCommArray_, &emailCommArray_, &imCommArray_, &scCommArray_, &otherCommArray_,
                          &defaultCommArray_}) {
        list->clear();
    }
    filterDisItemArray_.clear();
    filterDisMarkArray_.clear();
}

// The first test matters: two absent optionals compare equal, so without a login number every way
// lacking a value would count as the own one.
bool HVModelContacterFilterWays::isOwnNumber(const Text& value) const {
    return ownLoginNumber_ && value == ownLoginNumber_;
}

void HVModelContacterFilterWays::sortWays(const WayList& ways, bool ownNumberApart) {
    for (const auto& way : ways) {
        // A way without a type is treated as type 0, which no family claims, so it lands in the
        // other list.
        const int64_t type = way->type().value_or(0);
        // The own number is looked for only among telephone types. When set apart it goes to the
        // default list, which appendWayListsWithMarks does not read, so it appears in no section.
        if (isMobile(type)) {
            (ownNumberApart && isOwnNumber(way->value()) ? defaultCommArray_ : mobileCommArray_).push_back(way);
        } else if (isEmail(type)) {
            emailCommArray_.push_back(way);
        } else if ((type >= 201 && type <= 206) || type == HVModelContactWay::kTypeOtherIm) {
            imCommArray_.push_back(way);
        } else if ((type >= 301 && type <= 305) || type == HVModelContactWay::kTypeOtherSocial) {
            scCommArray_.push_back(way);
        } else {
            // Takes every code outside the families, for example 200, 207 or 306.
            otherCommArray_.push_back(way);
        }
    }
}

// A null mark adds a section but no mark. Within one run either all calls pass a mark, which keeps
// the two lists matched by index, or none does.
void HVModelContacterFilterWays::appendSection(Section section, const char* mark) {
    filterDisItemArray_.push_back(std::move(section));
    if (mark) filterDisMarkArray_.push_back(mark);
}

// Needs the lists filled by sortWays. An empty list gives neither section nor mark, so a section's
// index does not tell its family: with only e-mail ways, e-mail comes first. The lists are copied
// and stay usable afterwards.
void HVModelContacterFilterWays::appendWayListsWithMarks() {
    const std::pair<const WayList*, const char*> lists[] = {{&mobileCommArray_, kMarkTelephones},
                                                            {&emailCommArray_, kMarkEmail},
                                                            {&imCommArray_, ""},
                                                            {&scCommArray_, ""},
                                                            {&otherCommArray_, ""}};
    for (const auto& [list, mark] : lists) {
        if (!list->empty()) appendSection(*list, mark);
    }
}

void HVModelContacterFilterWays::filterCommEx(const std::shared_ptr<HVModelContact>& contact) {
    if (!contact) return;
    initArray();
    sortWays(contact->getContactWays(), false);
    // These two own the details that the pointers in cards refer to, so they must live until the
    // last row is appended.
    std::optional<CardDetails> active, local;
    if (contact->activedCard()) active = detailsOf(*contact->activedCard());
    if (contact->inActivedCard()) local = detailsOf(*contact->inActivedCard());
    const CardDetails* cards[] = {active ? &*active : nullptr, local ? &*local : nullptr};

    WayList basic;
    // The detail is the outer loop, so the rows of both cards stand together: active company,
    // local company, active position, local position.
    for (const Detail detail : {Detail::company, Detail::position}) {
        for (const CardDetails* card : cards) appendRow(basic, card, detail);
    }
    appendAll(basic, mobileCommArray_);
    appendAll(basic, otherCommArray_);
    appendAll(basic, emailCommArray_);
    for (const CardDetails* card : cards) appendRow(basic, card, Detail::address);

    WayList accounts;
    appendAll(accounts, imCommArray_);
    appendAll(accounts, scCommArray_);

    WayList personal;
    for (const Detail detail : {Detail::school, Detail::grade}) {
        for (const CardDetails* card : cards) appendRow(personal, card, detail);
    }
    // One birthday: the active card's when it has one.
    appendRow(personal, active && active->birthday ? &*active : cards[1], Detail::birthday);

    WayList remark;
    for (const CardDetails* card : cards) appendRow(remark, card, Detail::remark);

    // Empty sections are dropped, so positions shift: a contact with only telephone ways and a
    // remark gets two sections, the remark at index 1. Each section is moved out and not used
    // again.
    for (WayList* section : {&basic, &accounts, &personal, &remark}) {
        if (!section->empty()) appendSection(std::move(*section), nullptr);
    }
}

void HVModelContacterFilterWays::filterComms(const std::shared_ptr<HVModelContact>& contact) {
    if (!contact) return;
    initArray();
    sortWays(contact->getContactWays(), false);
    // The two top sections and the closing one are added unconditionally, so a contact without
    // ways or details still yields three sections with three marks.
    appendSection(EmptySection{}, kMarkTop);
    appendSection(EmptySection{}, kMarkSecondTop);
    appendWayListsWithMarks();
    // Position precedes company here, unlike in kCardOrder.
    const auto order = {Detail::position, Detail::company, Detail::school, Detail::grade, Detail::address,
                        Detail::birthday, Detail::remark};
    if (const auto& card = contact->activedCard()) {
        const CardDetails details = detailsOf(*card);
        DetailList rows;
        // Only the active card shows the sex. An absent value or 0 gives no row, 1 and 2 give
        // their words, and 3 or more gives "保密".
        if (details.sex.value_or(0) > 0) rows.push_back({"性别", sexText(*details.sex)});
        const DetailList others = detailRows(details, order);
        rows.insert(rows.end(), others.begin(), others.end());
        if (!rows.empty()) appendSection(std::move(rows), kMarkDetails);
    }
    // The local card gets a section of its own with the same mark, so kMarkDetails can occur twice
    // in one result.
    if (const auto& card = contact->inActivedCard()) {
        DetailList rows = detailRows(detailsOf(*card), order);
        if (!rows.empty()) appendSection(std::move(rows), kMarkDetails);
    }
    appendSection(EmptySection{}, kMarkClosing);
}

void HVModelContacterFilterWays::filterCardComms(const std::shared_ptr<HVModelContactCard>& card) {
    if (!card) return;
    initArray();
    // Passing true takes the own login number out of the telephone section.
    sortWays(card->contactWayList(), true);
    appendWayListsWithMarks();
    DetailList rows = detailRows(detailsOf(*card), kCardOrder);
    if (!rows.empty()) appendSection(std::move(rows), kMarkDetails);
}

// Only the sorted way lists are filled; the section and mark lists stay empty.
void HVModelContacterFilterWays::filterInactivedCardComms(const std::shared_ptr<HVModelContactCard>& card) {
    if (!card) return;
    initArray();
    sortWays(card->contactWayList(), false);
}

void HVModelContacterFilterWays::filterMySelfCardCommEx(const std::shared_ptr<HVModelMySelfCard>& card) {
    if (!card) return;
    initArray();
    WayList others;
    // The own number is removed before sorting, whatever its type code, because it gets its own
    // row below and would otherwise appear twice.
    std::copy_if(card->contactWayList.begin(), card->contactWayList.end(), std::back_inserter(others),
                 [&](const auto& way) { return !isOwnNumber(way->value()); });
    sortWays(others, false);
    const CardDetails details = detailsOf(*card);

    auto ownRow = std::make_shared<HVModelContactWay>();
    ownRow->setName("手机");
    ownRow->setValue(ownLoginNumber_);
    // This section is added in every case, so the own number is at index 0; its value is absent
    // when no login number was given.
    appendSection(WayList{std::move(ownRow)}, nullptr);

    WayList basic;
    appendRow(basic, &details, Detail::company);
    appendRow(basic, &details, Detail::position);
    appendAll(basic, mobileCommArray_);
    appendAll(basic, otherCommArray_);
    appendAll(basic, emailCommArray_);
    appendRow(basic, &details, Detail::address);

    WayList accounts;
    appendAll(accounts, imCommArray_);
    appendAll(accounts, scCommArray_);

    WayList personal;
    for (const Detail detail : {Detail::school, Detail::grade, Detail::birthday}) appendRow(personal, &details, detail);

    WayList remark;
    appendRow(remark, &details, Detail::remark);

    for (WayList* section : {&basic, &accounts, &personal, &remark}) {
        if (!section->empty()) appendSection(std::move(*section), nullptr);
    }
}

void HVModelContacterFilterWays::filterMySelfCardComms(const std::shared_ptr<HVModelMySelfCard>& card) {
    if (!card) return;
    initArray();
    // Unlike filterMySelfCardCommEx, this leaves the own number among the other telephones.
    sortWays(card->contactWayList, false);
    appendWayListsWithMarks();
    DetailList rows = detailRows(detailsOf(*card), kCardOrder);
    if (!rows.empty()) appendSection(std::move(rows), kMarkDetails);
}

// Covers all telephone codes, 1 to 5 and 99, so an office line (4) or a fax (5) passes, while 6
// and 199 do not.
bool HVModelContacterFilterWays::isMobile(int64_t type) {
    return (type >= HVModelContactWay::kTypeMobile && type <= HVModelContactWay::kTypeFax) ||
           type == HVModelContactWay::kTypeOtherTelephone;
}

bool HVModelContacterFilterWays::isEmail(int64_t type) { return type == HVModelContactWay::kTypeEmail; }

// Narrower than isMobile(type): only code 1 passes, and the value is not looked at.
bool HVModelContacterFilterWays::isMobileNumber(const std::shared_ptr<HVModelContactWay>& way) {
    return way && way->type() == HVModelContactWay::kTypeMobile;
}

// Goes by the form of the value, so a way of another type holding a mobile number passes as well.
bool HVModelContacterFilterWays::hasMobileNumberWithContactWay(const std::shared_ptr<HVModelContactWay>& way) {
    return way && way->isMobile();
}

HVModelContacterFilterWays::WayList HVModelContacterFilterWays::filterContactMobiles(
    const std::shared_ptr<HVModelContact>& contact) {
    WayList mobiles;
    if (!contact) return mobiles;
    for (const auto& way : contact->getContactWays()) {
        // Office lines are left out here, though filterContactMobilesNumber and
        // filterContactMobilesWithCard keep them. The order is that of getContactWays().
        if (isTelephoneType(way->type()) && way->type() != HVModelContactWay::kTypeOffice) mobiles.push_back(way);
    }
    return mobiles;
}

std::vector<std::string> HVModelContacterFilterWays::filterContactMobilesNumber(
    const std::shared_ptr<HVModelContact>& contact) {
    std::vector<std::string> numbers;
    if (!contact) return numbers;
    for (const auto& way : contact->getContactWays()) {
        // Ways without a value are skipped, so the result can be shorter than the list of
        // telephone ways.
        if (isTelephoneType(way->type()) && way->value()) numbers.push_back(*way->value());
    }
    return numbers;
}

HVModelContacterFilterWays::WayList HVModelContacterFilterWays::filterContactMobilesWithCard(
    const std::shared_ptr<HVModelContactCard>& card) {
    WayList mobiles;
    if (!card) return mobiles;
    for (const auto& way : card->contactWayList()) {
        if (isTelephoneType(way->type())) mobiles.push_back(way);
    }
    const auto order = HVModelContactWay::getHalvoSortDescriptors();
    // The comparator takes ways by reference, so the pointers must not be null. The stable sort
    // keeps the card's order for ways with equal keys.
    std::stable_sort(mobiles.begin(), mobiles.end(), [&](const auto& a, const auto& b) { return order(*a, *b); });
    return mobiles;
}

Text HVModelContacterFilterWays::filterMobileNumber(const std::shared_ptr<HVModelContact>& contact) {
    if (!contact) return {};
    for (const auto& way : contact->getContactWays()) {
        // The first telephone way decides, even when its value is absent; later ways are not
        // tried.
        if (isTelephoneType(way->type())) return way->value();
    }
    return {};
}

bool HVModelContacterFilterWays::hasMobileNumberWithContacter(const std::shared_ptr<HVModelContact>& contact) {
    if (!contact) return false;
    // getContactWays() returns a new list on each call, so it is kept here to take both iterators
    // from the same one.
    const WayList ways = contact->getContactWays();
    return std::any_of(ways.begin(), ways.end(), [](const auto& way) {
        return isMobileNumber(way) && way->value() && !FilterUtils::isMyMobileNumber(*way->value());
    });
}

bool HVModelContacterFilterWays::isEqualToMobileNumberWithContacter(const std::shared_ptr<HVModelContact>& contact,
                                                                    const std::string& text) {
    // An empty text is refused because find() locates it in every string, which would match any
    // mobile way with a value.
    if (!contact || text.empty()) return false;
    const WayList ways = contact->getContactWays();
    // A part of the number is enough: "123" matches a value of "10123".
    return std::any_of(ways.begin(), ways.end(), [&](const auto& way) {
        return isMobileNumber(way) && way->value() && way->value()->find(text) != std::string::npos;
    });
}

Text HVModelContacterFilterWays::getContactAliasWithCard(const std::shared_ptr<HVModelContactCard>& card) {
    if (!card) return {};
    if (isPresent(card->alias())) return card->alias();
    const WayList mobiles = filterContactMobilesWithCard(card);
    // The fallback is the first telephone in display order, so one with a higher binding flag
    // wins. Without telephones the alias is returned as it is, absent or empty.
    return mobiles.empty() ? card->alias() : mobiles.front()->value();
}

Text HVModelContacterFilterWays::getContactAliasWithContact(const std::shared_ptr<HVModelContact>& contact) {
    if (!contact) return {};
    const Text name = contact->name();
    if (isPresent(name)) return name;
    // This fallback follows the order of getContactWays(), not the display order, and never picks
    // an office line.
    const WayList mobiles = filterContactMobiles(contact);
    return mobiles.empty() ? name : mobiles.front()->value();
}

Text HVModelContacterFilterWays::getAliasWithContacter(const std::shared_ptr<HVModelUniversalContacterBase>& contacter) {
    return contacter ? contacter->name() : Text{};
}

std::string HVModelContacterFilterWays::getContactDefaultMobileWithCard(const std::shared_ptr<HVModelContactCard>& card) {
    const WayList mobiles = filterContactMobilesWithCard(card);
    // Searching from the end picks the last registered telephone in display order: if the first
    // and third of three are registered, the third is returned. A null card gives an empty list
    // and so an empty string, as does a card with no registered telephone.
    const auto registered = std::find_if(mobiles.rbegin(), mobiles.rend(),
                                         [](const auto& way) { return way->regType() == 1; });
    return registered == mobiles.rend() ? std::string() : (*registered)->value().value_or(std::string());
}

}  // namespace quenta
