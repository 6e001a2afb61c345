/*
 * Makes the persons of a vCard file the address book that AddressBookModel uses. usePhoneBookFile
 * hands the phone book's file to useVCardFile, which reads it, reports problems on stderr and
 * installs the result in memory.
 */
#include "tools/quenta-cli/ImportContacts.h"

#include <cstdio>
#include <filesystem>

#include "Core/Business/AddressBookModel.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "Platform/AddressBook/VCardReader.h"
#include "Platform/AddressBook/VCardWriter.h"

namespace quenta::cli {

bool useVCardFile(const std::string& path) {
    auto result = VCardReader::readFile(path);
    // A first problem with line number 0 concerns the file as a whole, not one of its lines.
    const bool unreadable = !result.problems.empty() && result.problems.front().lineNumber == 0;
    if (result.persons.empty()) {
        // Not a phone book at all: one line, not one per line of a picture or a text.
        if (unreadable) {
            std::fprintf(stderr, "quenta-cli: %s\n", VCardReader::describe(result.problems.front(), path).c_str());
        } else {
            std::fprintf(stderr, "quenta-cli: no vCard in %s\n", path.c_str());
        }
        return false;
    }
    // With at least one person read, problems are only reported and the import goes on.
    for (const auto& problem : result.problems) {
        std::fprintf(stderr, "quenta-cli: %s\n", VCardReader::describe(problem, path).c_str());
    }
    auto book = std::make_shared<InMemoryAddressBook>(std::move(result.persons));
    // The lambda shares ownership, so the book outlives this function and each call returns the
    // same one.
    AddressBookModel::setAddressBookSource([book] { return book; });
    return true;
}

bool usePhoneBookFile() {
    const std::filesystem::path path = VCardWriter::phoneBookPath();
    std::error_code error;
    // A missing file is no failure: the address book source is left as it was.
    return !std::filesystem::exists(path, error) || useVCardFile(path.string());
}

}  // namespace quenta::cli
