#pragma once

#include <string>

namespace quenta::cli {

// Makes the persons of the vCard file the phone book that the contact synchronisation imports,
// and reports on standard error each card that cannot be read ("line N: reason"). False, with the
// reason on standard error, when the file cannot be read at all.
bool useVCardFile(const std::string& path);

}  // namespace quenta::cli
