#include "Platform/AddressBook/VCardReader.h"

#include <chrono>
#include <cerrno>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "Platform/AddressBook/CharsetText.h"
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

// The text a part of a property's value stands for, escapes still in place: quoted-printable
// decoded, then converted from the property's CHARSET; none when it is not readable as UTF-8.
std::optional<std::string> decoded(const Property& property, std::string_view raw) {
    const auto encoding = property.parameter("ENCODING");
    std::string bytes = encoding && equalsIgnoringCase(*encoding, "QUOTED-PRINTABLE")
                                ? VCardLines::decodeQuotedPrintable(raw)
                                : std::string(raw);
    const auto charset = property.parameter("CHARSET");
    if (charset && !equalsIgnoringCase(*charset, "UTF-8") && !equalsIgnoringCase(*charset, "UTF8")) {
        return CharsetText::toUtf8(bytes, *charset);
    }
    if (!VCardLines::isValidUtf8(bytes)) return std::nullopt;
    return bytes;
}

// The components of a structured value, each decoded and unescaped; none when one is unreadable.
std::optional<std::vector<std::string>> componentsOf(const Property& property) {
    std::vector<std::string> parts;
    for (const auto raw : VCardLines::components(property.value)) {
        auto part = decoded(property, raw);
        if (!part) return std::nullopt;
        parts.push_back(VCardLines::unescape(*part));
    }
    return parts;
}

// A value of the person that a grouped label ("item2.X-ABLabel") may name.
struct GroupedValue {
    std::string group;
    std::vector<AddressBookValue> AddressBookPerson::*list;
    size_t index;
};

// One card being read.
struct Card {
    AddressBookPerson person;
    std::string uid;
    size_t lineNumber = 0;
    std::vector<GroupedValue> grouped;
    std::vector<std::pair<std::string, std::string>> labels;  // group, label
};

void applyName(Card& card, const std::vector<std::string>& parts) {
    auto part = [&](size_t index) { return index < parts.size() ? nonEmpty(parts[index]) : std::nullopt; };
    card.person.lastName = part(0);
    card.person.firstName = part(1);
    card.person.middleName = part(2);
    card.person.prefix = part(3);
    card.person.suffix = part(4);
}

AddressBookValue addressOf(const Property& property, const std::vector<std::string>& parts) {
    namespace K = AddressBookKeys;
    // post office box; extended address; street; locality; region; postal code; country
    const std::pair<size_t, const char*> keys[] = {{2, K::kStreet}, {3, K::kCity}, {4, K::kState}, {5, K::kZIP}, {6, K::kCountry}};
    AddressBookValue address{placeLabel(property), "", {}};
    for (const auto& [index, key] : keys) {
        if (index < parts.size() && !parts[index].empty()) address.parts[key] = parts[index];
    }
    return address;
}

// Adds the value to one of the person's lists, remembering its group for a grouped label.
void addValue(Card& card, const Property& property, std::vector<AddressBookValue> AddressBookPerson::*list,
              AddressBookValue value) {
    auto& values = card.person.*list;
    if (!property.group.empty()) card.grouped.push_back({property.group, list, values.size()});
    values.push_back(std::move(value));
}

// A grouped label names the values of its group ("item2.TEL" with "item2.X-ABLabel:Office").
void applyGroupedLabels(Card& card) {
    for (const auto& [group, label] : card.labels) {
        for (const auto& value : card.grouped) {
            if (equalsIgnoringCase(value.group, group)) (card.person.*value.list)[value.index].label = label;
        }
    }
}

// Reads the property into the card; answers the problem when its text cannot be read (the
// property is then left out, the rest of the card is kept).
std::optional<std::string> applyProperty(Card& card, const Property& property) {
    AddressBookPerson& person = card.person;
    const std::string& name = property.name;
    if (name == "PHOTO") {
        if (auto image = photoOf(property)) person.image = std::move(*image);
        return std::nullopt;
    }
    const auto unreadable = [&] { return "the text of " + name + " is not readable as UTF-8 or its CHARSET; left out"; };
    if (name == "N" || name == "ADR" || name == "ORG") {
        const auto parts = componentsOf(property);
        if (!parts) return unreadable();
        if (name == "N") {
            applyName(card, *parts);
        } else if (name == "ADR") {
            addValue(card, property, &AddressBookPerson::addresses, addressOf(property, *parts));
        } else {
            person.organization = nonEmpty(parts->at(0));
            if (parts->size() > 1) person.department = nonEmpty(parts->at(1));
        }
        return std::nullopt;
    }
    const auto value = decoded(property, property.value);
    if (!value) return unreadable();
    auto text = [&] { return VCardLines::unescape(*value); };
    if (name == "FN") {
        person.compositeName = text();
    } else if (name == "NICKNAME") {
        person.nickname = nonEmpty(text());
    } else if (name == "X-PHONETIC-FIRST-NAME") {
        person.firstNamePhonetic = nonEmpty(text());
    } else if (name == "X-PHONETIC-MIDDLE-NAME") {
        person.middleNamePhonetic = nonEmpty(text());
    } else if (name == "X-PHONETIC-LAST-NAME") {
        person.lastNamePhonetic = nonEmpty(text());
    } else if (name == "TITLE") {
        person.jobTitle = nonEmpty(text());
    } else if (name == "NOTE") {
        person.note = nonEmpty(text());
    } else if (name == "BDAY") {
        person.birthday = parseDate(*value);
    } else if (name == "REV") {
        person.modificationDate = parseDate(*value);
    } else if (name == "UID") {
        card.uid = *value;
    } else if (name == "TEL") {
        std::string number = text();
        if (number.starts_with("tel:")) number.erase(0, 4);  // 4.0 writes numbers as URIs
        if (!number.empty()) addValue(card, property, &AddressBookPerson::phones, {phoneLabel(property), std::move(number), {}});
    } else if (name == "EMAIL") {
        if (auto address = text(); !address.empty()) {
            addValue(card, property, &AddressBookPerson::emails, {placeLabel(property), std::move(address), {}});
        }
    } else if (name == "URL") {
        if (auto url = text(); !url.empty()) addValue(card, property, &AddressBookPerson::urls, {placeLabel(property), std::move(url), {}});
    } else if (name == "X-ABLABEL" && !property.group.empty()) {
        if (auto label = text(); !label.empty()) card.labels.emplace_back(property.group, std::move(label));
    }
    return std::nullopt;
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

// Gives every card a record id from its identity (UID, else the names), the next free one after
// it (1 after the largest) when the hash is taken. Taken ids point on to a free one, and each
// look-up shortens the chain it walked, so many cards of one identity cost linear time.
void assignRecordIds(std::vector<Card>& cards) {
    constexpr int32_t kLargest = 0x7FFFFFFF;
    std::unordered_map<int32_t, int32_t> nextOfTaken{{0, 1}};  // 0 is no record id
    const auto freeFrom = [&](int32_t id) {
        int32_t free = id;
        for (auto found = nextOfTaken.find(free); found != nextOfTaken.end(); found = nextOfTaken.find(free)) {
            free = found->second;
        }
        while (id != free) {  // every id walked now points at the free one
            auto& next = nextOfTaken[id];
            id = next;
            next = free;
        }
        return free;
    };
    nextOfTaken.reserve(cards.size() + 1);
    for (Card& card : cards) {
        const std::string identity = !card.uid.empty() ? card.uid
                                                       : card.person.compositeName + '\n' +
                                                             card.person.lastName.value_or("") + '\n' +
                                                             card.person.firstName.value_or("");
        const int32_t id = freeFrom(static_cast<int32_t>(fnv1a(identity) & kLargest));
        nextOfTaken[id] = id == kLargest ? 1 : id + 1;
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
            // A property too large to keep (a huge photo): left out, the person is kept.
            if (current) {
                result.problems.push_back(
                    {line.lineNumber, "a line longer than " + std::to_string(kMaxLineBytes) + " bytes; left out"});
            }
            continue;
        }
        const auto property = VCardLines::parse(line.text);
        const bool opensCard = property && property->name == "BEGIN" && equalsIgnoringCase(property->value, "VCARD");
        if (!current && !opensCard) {
            if (!line.text.empty()) result.problems.push_back({line.lineNumber, "outside any vCard; left out"});
            continue;
        }
        if (!property) {
            if (!line.text.empty()) result.problems.push_back({line.lineNumber, "not a property line (NAME:value); left out"});
            continue;
        }
        if (opensCard) {
            if (current) reject(*current, "no END:VCARD before the next card");
            current = Card{};
            current->lineNumber = line.lineNumber;
        } else if (property->name == "END" && equalsIgnoringCase(property->value, "VCARD")) {
            applyGroupedLabels(*current);
            completeName(current->person);
            cards.push_back(std::move(*current));
            current.reset();
        } else if (auto problem = applyProperty(*current, *property)) {
            result.problems.push_back({line.lineNumber, std::move(*problem)});
        }
    }
    if (current) reject(*current, "no END:VCARD at the end of the file");
    assignRecordIds(cards);
    for (Card& card : cards) result.persons.push_back(std::move(card.person));
    return result;
}

std::string describe(const Problem& problem, const std::filesystem::path& path) {
    if (problem.lineNumber == 0) return path.string() + ": " + problem.reason;
    return path.string() + ": line " + std::to_string(problem.lineNumber) + ": " + problem.reason;
}

Result readFile(const std::filesystem::path& path) {
    const auto cannotRead = [](const std::error_code& error) { return Result{{}, {{0, "cannot be read: " + error.message()}}}; };
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return cannotRead(std::make_error_code(std::errc::is_a_directory));
    const auto size = std::filesystem::file_size(path, error);
    if (error) return cannotRead(error);
    if (size > kMaxFileBytes) return {{}, {{0, "larger than " + std::to_string(kMaxFileBytes) + " bytes"}}};
    std::ifstream file(path, std::ios::binary);
    if (!file) return cannotRead(std::error_code(errno, std::generic_category()));
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(size))) return cannotRead(std::make_error_code(std::errc::io_error));
    return read(text);
}

}  // namespace quenta::VCardReader
