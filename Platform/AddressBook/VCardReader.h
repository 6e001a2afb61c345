#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/AddressBook/AddressBookPerson.h"

namespace quenta {

// Reads the persons of a vCard file (versions 2.1, 3.0 and 4.0) that a phone's contacts were
// exported to: N, FN, NICKNAME, the phonetic names, ORG, TITLE, BDAY, NOTE, ADR, TEL with its
// TYPE labels, EMAIL, URL, PHOTO, REV as the modification date. The record id is a hash of UID, or
// of the names when there is no UID, made unique in file order, so the same file always gives the
// same ids. A card that cannot be read (a line beyond the limit, text that is not UTF-8, no END) is
// left out and reported; the other cards are read.
namespace VCardReader {

inline constexpr size_t kMaxLineBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

struct Problem {
    size_t lineNumber = 0;  // of the card's first line (BEGIN)
    std::string reason;

    bool operator==(const Problem&) const = default;
};

struct Result {
    std::vector<AddressBookPerson> persons;
    std::vector<Problem> problems;
};

Result read(std::string_view text);
// The file's persons; a file that cannot be opened, or that is larger than kMaxFileBytes, gives no
// person and one problem at line 0.
Result readFile(const std::filesystem::path& path);

}  // namespace VCardReader

}  // namespace quenta
