/*
 * Turns a person into one vCard 3.0 card and adds it to the phone book file. The card is built
 * line by line: values are escaped first and only then joined with the separators, and labels
 * become TYPE values that VCardReader maps back. Adding reads the whole book into memory, puts the
 * new card with a fresh UID behind it and hands the complete text to AtomicFile, so the cost of
 * one addition grows with the size of the book.
 */
#include "Platform/AddressBook/VCardWriter.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/DataLocations.h"

namespace quenta::VCardWriter {

namespace {

namespace L = AddressBookLabels;

// Works in one pass, so the backslashes it adds are not escaped again: "a;b" becomes "a\;b". A
// line feed becomes the two characters "\n" and a carriage return is dropped, so a CRLF in a note
// gives a single "\n" and the value stays on its line.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ',': out += "\\,"; break;
            case ';': out += "\\;"; break;
            case '\n': out += "\\n"; break;
            case '\r': break;
            default: out += c;
        }
    }
    return out;
}

// The reverse of phoneLabel in VCardReader, which tests FAX before HOME and IPHONE before CELL, so
// the paired types come back as one label. No label gives VOICE, which reads back as no label; a
// label of any other wording is reduced to OTHER.
std::string telType(const AddressBookText& label) {
    if (!label) return "VOICE";
    if (*label == L::kMobile) return "CELL";
    if (*label == L::kIPhone) return "IPHONE,CELL";
    if (*label == L::kMain) return "MAIN";
    if (*label == L::kWork) return "WORK";
    if (*label == L::kHome) return "HOME";
    if (*label == L::kPager) return "PAGER";
    if (*label == L::kHomeFax) return "HOME,FAX";
    if (*label == L::kWorkFax) return "WORK,FAX";
    return "OTHER";
}

std::string placeType(const AddressBookText& label) {
    if (label && *label == L::kWork) return ";TYPE=WORK";
    if (label && *label == L::kHome) return ";TYPE=HOME";
    if (label && *label == L::kOther) return ";TYPE=OTHER";
    return "";
}

// A missing key gives an empty component, not a shorter list, because the reader finds the address
// components by position.
std::string part(const std::map<std::string, std::string>& parts, const char* key) {
    const auto found = parts.find(key);
    return found == parts.end() ? std::string() : escaped(found->second);
}

std::string date(int64_t milliseconds) {
    // Rounds down instead of toward zero, so times before 1970 keep their day: -1 ms is
    // 1969-12-31, where a plain division would give 1970-01-01. The day is counted in UTC, as
    // parseDate reads it.
    const std::chrono::sys_days day =
        std::chrono::floor<std::chrono::days>(std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(milliseconds)));
    const std::chrono::year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string newUid() {
    std::random_device device;
    std::ostringstream out;
    out << std::hex << device() << device() << '-' << device();
    return out.str();
}

}  // namespace

std::string write(const AddressBookPerson& person, const std::string& uid) {
    std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    const auto value = [](const AddressBookText& text) { return escaped(text.value_or("")); };
    // All five components are written even when empty, since their order alone tells them apart.
    line("N:" + value(person.lastName) + ";" + value(person.firstName) + ";" + value(person.middleName) + ";" +
         value(person.prefix) + ";" + value(person.suffix));
    std::string shown = person.compositeName;
    // Without a composite name the last name is followed directly by the first, with no space
    // between.
    if (shown.empty()) shown = person.lastName.value_or("") + person.firstName.value_or("");
    line("FN:" + escaped(shown));
    // A department alone still needs the leading ";", as in "ORG:;Sales", or it would be read as
    // the organization.
    if (person.organization || person.department) line("ORG:" + value(person.organization) + ";" + value(person.department));
    if (person.jobTitle) line("TITLE:" + value(person.jobTitle));
    for (const auto& phone : person.phones) line("TEL;TYPE=" + telType(phone.label) + ":" + escaped(phone.text));
    for (const auto& email : person.emails) line("EMAIL;TYPE=INTERNET" + placeType(email.label) + ":" + escaped(email.text));
    for (const auto& account : person.instantMessages) {
        const auto user = account.parts.find(AddressBookKeys::kUsername);
        const std::string name = user == account.parts.end() ? account.text : user->second;
        line("IMPP" + placeType(account.label) + ":" + escaped(name));
    }
    for (const auto& address : person.addresses) {
        // The two empty components in front are the post office box and the extended address,
        // which puts the street at index 2, where addressOf looks for it.
        line("ADR" + placeType(address.label) + ":;;" + part(address.parts, AddressBookKeys::kStreet) + ";" +
             part(address.parts, AddressBookKeys::kCity) + ";" + part(address.parts, AddressBookKeys::kState) + ";" +
             part(address.parts, AddressBookKeys::kZIP) + ";" + part(address.parts, AddressBookKeys::kCountry));
    }
    if (person.birthday) line("BDAY:" + date(*person.birthday));
    if (person.note) line("NOTE:" + value(person.note));
    line("UID:" + escaped(uid));
    out += "END:VCARD\r\n";
    return out;
}

std::filesystem::path phoneBookPath() {
    const auto configured = Configuration::value(Configuration::kAddressBook);
    return configured ? std::filesystem::path(*configured) : DataLocations::home() / "addressbook.vcf";
}

bool appendToPhoneBook(const AddressBookPerson& person, Error* error) {
    const auto path = phoneBookPath();
    std::string book;
    std::error_code missing;
    if (std::filesystem::exists(path, missing)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error) *error = Error{"address book", 0, path.string() + ": cannot be read"};
            return false;
        }
        book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Ends an unfinished last line; otherwise BEGIN:VCARD would be glued to it and the new
        // card would not be recognized.
        if (!book.empty() && book.back() != '\n') book += "\r\n";
    }
    book += write(person, newUid());
    return AtomicFile::write(path, book, {}, error);
}

}  // namespace quenta::VCardWriter
