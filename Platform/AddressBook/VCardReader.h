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
// TYPE labels or the grouped label ("item2.X-ABLabel"), EMAIL, URL, PHOTO, REV as the modification
// date. Text is quoted-printable decoded and converted from its CHARSET (GBK, GB2312, Big5,
// ISO-8859-1, ...) to UTF-8. The record id is a hash of UID, or of the names when there is no UID,
// made unique in file order, so the same file always gives the same ids. A property that cannot be
// read (text of no known charset, a line beyond the limit, a line that is no property) is left out and
// reported, the person kept; a card without END is left out and reported. Reading is linear in the file's size.
namespace VCardReader {

inline constexpr size_t kMaxLineBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

struct Problem {
    // Of the property or line left out, or of the first line (BEGIN) of a card left out; 0 for the
    // file as a whole.
    size_t lineNumber = 0;
    std::string reason;

    bool operator==(const Problem&) const = default;
};

struct Result {
    std::vector<AddressBookPerson> persons;
    std::vector<Problem> problems;
};

Result read(std::string_view text);
// "path: line N: reason" ("path: reason" for the file as a whole), as the problem is shown to the user.
std::string describe(const Problem& problem, const std::filesystem::path& path);
// The file's persons; a file that cannot be opened (with the system's reason), or that is larger
// than kMaxFileBytes, gives no person and one problem at line 0.
Result readFile(const std::filesystem::path& path);

}  // namespace VCardReader

}  // namespace quenta
