#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quenta {

class MailComposeViewController;

// Composed mail handed to the desktop's mail program through xdg-email.
namespace DesktopMail {

// The program's arguments for the mail: subject, body, each attachment (written into `folder`
// under its own name, reduced to one path component), then the recipients. Empty when an
// attachment cannot be written.
std::vector<std::string> arguments(const MailComposeViewController& mail, const std::filesystem::path& folder);

// Writes the attachments into a new private folder under the temporary one and starts `program`
// with the arguments, not waiting for it; false when it does not start.
bool send(const std::string& program, const MailComposeViewController& mail);

}  // namespace DesktopMail

}  // namespace quenta
