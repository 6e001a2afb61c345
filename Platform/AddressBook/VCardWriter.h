#pragma once

#include <filesystem>
#include <string>

#include "Platform/AddressBook/AddressBookPerson.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

// Writes persons as vCard 3.0 text, the form the phone book file holds (VCardReader reads it back):
// N, FN, ORG with the department, TITLE, TEL with its type from the label, EMAIL, IMPP, ADR,
// BDAY, NOTE and a UID. Text values are escaped, so a value cannot end its property or add
// another.
namespace VCardWriter {

std::string write(const AddressBookPerson& person, const std::string& uid);

// The phone book file: $QUENTA_ADDRESS_BOOK, else addressbook.vcf in the data folder.
std::filesystem::path phoneBookPath();
// Adds the person as a new card at the end of the phone book file, replacing the file whole (a
// reader sees the old book or the new one). False with the error when it cannot be written.
bool appendToPhoneBook(const AddressBookPerson& person, Error* error = nullptr);

}  // namespace VCardWriter

}  // namespace quenta
