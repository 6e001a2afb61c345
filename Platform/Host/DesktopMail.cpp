#include "Platform/Host/DesktopMail.h"

#include <cstdlib>
#include <string_view>

#include <QProcess>
#include <QStringList>

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/UIKit/MailComposeViewController.h"

namespace quenta::DesktopMail {
namespace {

// The last path component of a name; "attachment" when it leaves none.
std::string attachmentName(const std::string& name) {
    const std::string last = std::filesystem::path(name).filename().string();
    return last.empty() || last == "." || last == ".." ? "attachment" : last;
}

}  // namespace

std::vector<std::string> arguments(const MailComposeViewController& mail, const std::filesystem::path& folder) {
    std::vector<std::string> list{"--utf8"};
    if (!mail.subject().empty()) list.insert(list.end(), {"--subject", mail.subject()});
    if (!mail.messageBody().empty()) list.insert(list.end(), {"--body", mail.messageBody()});
    for (const auto& attachment : mail.attachments()) {
        const std::filesystem::path file = folder / attachmentName(attachment.fileName);
        if (!AtomicFile::write(file, attachment.data)) return {};
        list.insert(list.end(), {"--attach", file.string()});
    }
    // A recipient is never read as an option (an address from the directory such as "--attach").
    for (const auto& recipient : mail.toRecipients()) {
        if (!recipient.empty() && recipient.front() != '-') list.push_back(recipient);
    }
    return list;
}

bool send(const std::string& program, const MailComposeViewController& mail) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenta-mail-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;  // a folder only this user reads
    const auto list = arguments(mail, pattern);
    if (list.empty()) return false;
    QStringList qtArguments;
    for (const auto& argument : list) qtArguments << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), qtArguments);
}

}  // namespace quenta::DesktopMail
