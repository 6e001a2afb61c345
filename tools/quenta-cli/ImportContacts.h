#pragma once

#include <string>

namespace quenta::cli {

// Makes the persons of the vCard file the phone book that the contact synchronisation imports,
// and reports on standard error each card or line left out ("line N: reason"). False, with the
// reason on standard error, when the file cannot be read or holds no readable vCard ("no vCard in
// FILE": a picture, a plain text, an empty file).
bool useVCardFile(const std::string& path);
// useVCardFile() for the phone book that sync imports ($QUENTA_ADDRESS_BOOK, else addressbook.vcf in
// the data folder), when there is one: no file is an empty book.
bool usePhoneBookFile();

}  // namespace quenta::cli
