#include "Platform/AddressBook/VCardReader.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <set>

#include "Platform/AddressBook/VCardLines.h"
#include "Platform/Foundation/Base64.h"

namespace quenta::VCardReader {

namespace {
using VCardLines::equalsIgnoringCase;
using VCardLines::Property;

// Digits of the text from `at`; none when they are not all there.
std::optional<int> digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string withoutSeparators(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != '-' && c != ':') result += c;
    }
    return result;
}

// "YYYY-MM-DD" or "YYYYMMDD", optionally followed by "THH:MM[:SS]" or "THHMM[SS]" and "Z" or an
// offset "+HH[:]MM" / "-HH[:]MM"; a time without zone is read as UTC. A date without year
// ("--MMDD") or a text of another form is none.
AddressBookDate parseDate(std::string_view text) {
    if (text.starts_with("--")) return std::nullopt;
    const size_t timeAt = text.find('T');
    const std::string date = withoutSeparators(text.substr(0, timeAt));
    const auto year = digits(date, 0, 4), month = digits(date, 4, 2), day = digits(date, 6, 2);
    if (date.size() != 8 || !year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*day))};
    if (!ymd.ok()) return std::nullopt;
    int64_t seconds = std::chrono::sys_days(ymd).time_since_epoch() / std::chrono::seconds(1);
    if (timeAt == std::string_view::npos) return seconds * 1000;
    const std::string_view time = text.substr(timeAt + 1);
    const size_t zoneAt = time.find_first_of("Z+-");
    const std::string clock = withoutSeparators(time.substr(0, zoneAt));
    const auto hour = digits(clock, 0, 2), minute = digits(clock, 2, 2), second = digits(clock, 4, 2);
    if (!hour || !minute || *hour > 23 || *minute > 59 || second.value_or(0) > 60) return std::nullopt;
    seconds += *hour * 3600 + *minute * 60 + second.value_or(0);
    if (zoneAt != std::string_view::npos && time[zoneAt] != 'Z') {
        const std::string offset = withoutSeparators(time.substr(zoneAt + 1));
        const auto hours = digits(offset, 0, 2), minutes = digits(offset, 2, 2);
        if (!hours) return std::nullopt;
        // East of UTC ("+08:00"): the same instant is earlier in UTC.
        const int64_t shift = *hours * 3600 + minutes.value_or(0) * 60;
        seconds += time[zoneAt] == '+' ? -shift : shift;
    }
    return seconds * 1000;
}

// The label of a telephone number from its types.
AddressBookText phoneLabel(const Property& tel) {
    namespace L = AddressBookLabels;
    if (tel.hasType("FAX")) return tel.hasType("HOME") ? L::kHomeFax : L::kWorkFax;
    if (tel.hasType("PAGER")) return L::kPager;
    if (tel.hasType("IPHONE")) return L::kIPhone;
    if (tel.hasType("CELL")) return L::kMobile;
    if (tel.hasType("MAIN")) return L::kMain;
    if (tel.hasType("WORK")) return L::kWork;
    if (tel.hasType("HOME")) return L::kHome;
    if (tel.hasType("OTHER")) return L::kOther;
    return std::nullopt;
}

// The label of an e-mail address or URL from its types.
AddressBookText placeLabel(const Property& property) {
    namespace L = AddressBookLabels;
    if (property.hasType("WORK")) return L::kWork;
    if (property.hasType("HOME")) return L::kHome;
    if (property.hasType("OTHER")) return L::kOther;
    return std::nullopt;
}

AddressBookText nonEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// The photo's bytes: base64 in the value (ENCODING=b or BASE64) or a data URI.
std::optional<Bytes> photoOf(const Property& photo) {
    std::string_view value = photo.value;
    const auto encoding = photo.parameter("ENCODING");
    if (!(encoding && (equalsIgnoringCase(*encoding, "b") || equalsIgnoringCase(*encoding, "BASE64")))) {
        const size_t comma = value.find(',');
        if (!value.starts_with("data:") || comma == std::string_view::npos ||
            value.substr(0, comma).find(";base64") == std::string_view::npos) {
            return std::nullopt;  // a link to a picture elsewhere is not fetched
        }
        value.remove_prefix(comma + 1);
    }
    return Base64::decode(value);
}

uint32_t fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// One card being read.
struct Card {
    AddressBookPerson person;
    std::string identity;  // UID, else the names: the source of the record id
    std::string uid;
    size_t lineNumber = 0;
    std::optional<std::string> problem;
};

void applyName(Card& card, const std::string& value) {
    const auto parts = VCardLines::components(value);
    auto part = [&](size_t index) { return index < parts.size() ? nonEmpty(parts[index]) : std::nullopt; };
    card.person.lastName = part(0);
    card.person.firstName = part(1);
    card.person.middleName = part(2);
    card.person.prefix = part(3);
    card.person.suffix = part(4);
}

void applyAddress(Card& card, const Property& property) {
    namespace K = AddressBookKeys;
    const auto parts = VCardLines::components(property.value);
    // post office box; extended address; street; locality; region; postal code; country
    const std::pair<size_t, const char*> keys[] = {{2, K::kStreet}, {3, K::kCity}, {4, K::kState}, {5, K::kZIP}, {6, K::kCountry}};
    AddressBookValue address{placeLabel(property), "", {}};
    for (const auto& [index, key] : keys) {
        if (index < parts.size() && !parts[index].empty()) address.parts[key] = parts[index];
    }
    card.person.addresses.push_back(std::move(address));
}

void applyProperty(Card& card, const Property& property) {
    AddressBookPerson& person = card.person;
    const std::string& name = property.name;
    auto text = [&] { return VCardLines::unescape(property.value); };
    if (name == "PHOTO") {
        if (auto image = photoOf(property)) person.image = std::move(*image);
        return;
    }
    if (!VCardLines::isValidUtf8(property.value)) {
        card.problem = "the text of " + name + " is not UTF-8";
        return;
    }
    if (name == "FN") {
        person.compositeName = text();
    } else if (name == "N") {
        applyName(card, property.value);
    } else if (name == "NICKNAME") {
        person.nickname = nonEmpty(text());
    } else if (name == "X-PHONETIC-FIRST-NAME") {
        person.firstNamePhonetic = nonEmpty(text());
    } else if (name == "X-PHONETIC-MIDDLE-NAME") {
        person.middleNamePhonetic = nonEmpty(text());
    } else if (name == "X-PHONETIC-LAST-NAME") {
        person.lastNamePhonetic = nonEmpty(text());
    } else if (name == "ORG") {
        const auto parts = VCardLines::components(property.value);
        person.organization = nonEmpty(parts[0]);
        if (parts.size() > 1) person.department = nonEmpty(parts[1]);
    } else if (name == "TITLE") {
        person.jobTitle = nonEmpty(text());
    } else if (name == "NOTE") {
        person.note = nonEmpty(text());
    } else if (name == "BDAY") {
        person.birthday = parseDate(property.value);
    } else if (name == "REV") {
        person.modificationDate = parseDate(property.value);
    } else if (name == "UID") {
        card.uid = property.value;
    } else if (name == "TEL") {
        std::string number = text();
        if (number.starts_with("tel:")) number.erase(0, 4);  // 4.0 writes numbers as URIs
        if (!number.empty()) person.phones.push_back({phoneLabel(property), std::move(number), {}});
    } else if (name == "EMAIL") {
        if (auto address = text(); !address.empty()) person.emails.push_back({placeLabel(property), std::move(address), {}});
    } else if (name == "URL") {
        if (auto url = text(); !url.empty()) person.urls.push_back({placeLabel(property), std::move(url), {}});
    } else if (name == "ADR") {
        applyAddress(card, property);
    }
}

// The name shown for the person: FN, else the name parts given.
void completeName(AddressBookPerson& person) {
    if (!person.compositeName.empty()) return;
    for (const auto* part : {&person.prefix, &person.firstName, &person.middleName, &person.lastName, &person.suffix}) {
        if (!*part) continue;
        if (!person.compositeName.empty()) person.compositeName += ' ';
        person.compositeName += **part;
    }
}

// Gives every card a record id from its identity, the next free one when the hash is taken.
void assignRecordIds(std::vector<Card>& cards) {
    std::set<int32_t> taken;
    for (Card& card : cards) {
        const std::string identity = !card.uid.empty() ? card.uid
                                                       : card.person.compositeName + '\n' +
                                                             card.person.lastName.value_or("") + '\n' +
                                                             card.person.firstName.value_or("");
        auto id = static_cast<int32_t>(fnv1a(identity) & 0x7FFFFFFF);
        while (id == 0 || taken.count(id)) id = id == 0x7FFFFFFF ? 1 : id + 1;
        taken.insert(id);
        card.person.recordId = id;
    }
}
}  // namespace

Result read(std::string_view text) {
    Result result;
    std::vector<Card> cards;
    std::optional<Card> current;
    auto reject = [&](const Card& card, std::string reason) { result.problems.push_back({card.lineNumber, std::move(reason)}); };
    for (const auto& line : VCardLines::unfold(text, kMaxLineBytes)) {
        if (line.tooLong) {
            if (current) current->problem = "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
            continue;
        }
        const auto property = VCardLines::parse(line.text);
        if (!property) continue;
        if (property->name == "BEGIN" && equalsIgnoringCase(property->value, "VCARD")) {
            if (current) reject(*current, "no END:VCARD before the next card");
            current = Card{};
            current->lineNumber = line.lineNumber;
        } else if (!current) {
            continue;  // outside any card
        } else if (property->name == "END" && equalsIgnoringCase(property->value, "VCARD")) {
            if (current->problem) {
                reject(*current, *current->problem);
            } else {
                completeName(current->person);
                cards.push_back(std::move(*current));
            }
            current.reset();
        } else if (!current->problem) {
            applyProperty(*current, *property);
        }
    }
    if (current) reject(*current, "no END:VCARD at the end of the file");
    assignRecordIds(cards);
    for (Card& card : cards) result.persons.push_back(std::move(card.person));
    return result;
}

Result readFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {{}, {{0, "cannot read " + path.string()}}};
    if (size > kMaxFileBytes) return {{}, {{0, path.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes"}}};
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(size))) return {{}, {{0, "cannot read " + path.string()}}};
    return read(text);
}

}  // namespace quenta::VCardReader
