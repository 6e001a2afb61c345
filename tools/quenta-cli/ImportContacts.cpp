#include "tools/quenta-cli/ImportContacts.h"

#include <cstdio>

#include "Core/Business/AddressBookModel.h"
#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "Platform/AddressBook/VCardReader.h"

namespace quenta::cli {

bool useVCardFile(const std::string& path) {
    auto result = VCardReader::readFile(path);
    for (const auto& problem : result.problems) {
        std::fprintf(stderr, "quenta-cli: %s\n", VCardReader::describe(problem, path).c_str());
    }
    if (result.persons.empty() && !result.problems.empty() && result.problems.front().lineNumber == 0) return false;
    if (result.persons.empty()) {
        std::fprintf(stderr, "quenta-cli: no vCard in %s\n", path.c_str());
        return false;
    }
    auto book = std::make_shared<InMemoryAddressBook>(std::move(result.persons));
    AddressBookModel::setAddressBookSource([book] { return book; });
    return true;
}

}  // namespace quenta::cli
