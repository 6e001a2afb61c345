#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// Dates of the address book: milliseconds since 1970 (UTC).
using AddressBookDate = std::optional<int64_t>;
using AddressBookText = std::optional<std::string>;

// The labels the address book gives to phone numbers, e-mails and URLs. A label the user typed
// is kept as typed.
namespace AddressBookLabels {
inline constexpr const char* kMobile = "mobile";
inline constexpr const char* kIPhone = "iPhone";
inline constexpr const char* kMain = "main";
inline constexpr const char* kHome = "home";
inline constexpr const char* kWork = "work";
inline constexpr const char* kOther = "other";
inline constexpr const char* kPager = "pager";
inline constexpr const char* kHomeFax = "home fax";
inline constexpr const char* kWorkFax = "work fax";
}  // namespace AddressBookLabels

// The keys of the parts of a postal address and of an instant-messaging account.
namespace AddressBookKeys {
inline constexpr const char* kCountry = "Country";
inline constexpr const char* kCity = "City";
inline constexpr const char* kState = "State";
inline constexpr const char* kStreet = "Street";
inline constexpr const char* kZIP = "ZIP";
inline constexpr const char* kCountryCode = "CountryCode";
inline constexpr const char* kService = "service";
inline constexpr const char* kUsername = "username";
}  // namespace AddressBookKeys

// One labelled value of a property that holds several: a text (phone, e-mail, URL) or named parts
// (postal address, instant-messaging account). No label: none.
struct AddressBookValue {
    AddressBookText label;
    std::string text;
    std::map<std::string, std::string> parts;

    bool operator==(const AddressBookValue&) const = default;
};

// One person record of the address book. An absent property is none (or an empty list).
struct AddressBookPerson {
    int32_t recordId = 0;
    std::string compositeName;
    AddressBookText firstName, middleName, lastName, prefix, suffix, nickname;
    AddressBookText firstNamePhonetic, middleNamePhonetic, lastNamePhonetic;
    AddressBookText organization, jobTitle, department, note;
    AddressBookDate birthday, creationDate, modificationDate;
    std::vector<AddressBookValue> phones, emails, urls, addresses, instantMessages;
    std::optional<Bytes> image;

    bool operator==(const AddressBookPerson&) const = default;
};

// One group record: its members by record id, in the book's order.
struct AddressBookGroup {
    int32_t recordId = 0;
    std::string name;
    std::vector<int32_t> memberIds;

    bool operator==(const AddressBookGroup&) const = default;
};

}  // namespace quenta
