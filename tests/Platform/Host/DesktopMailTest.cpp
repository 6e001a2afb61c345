/*
 * Tests how a composed mail becomes an argument list for an outside mail program, and how a
 * presented composer passes itself on to that program. Both tests start from the composer built by
 * mail(). The first calls DesktopMail::arguments directly and compares the whole list. The second
 * installs a handoff, presents the composer in a window, turns the loop until the delegate has a
 * result, then reads what a shell script wrote down.
 */
#include "Platform/Host/DesktopMail.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

// A path that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison, not as an error here.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DesktopMailTest : public ScreenTest {
protected:
    // The handoff is static and outlives a test, while the one set below captures a local of its
    // test by reference. Left in place, it would refer to a dead string.
    ~DesktopMailTest() override { MailComposeViewController::setHandoff(nullptr); }

    static std::shared_ptr<MailComposeViewController> mail() {
        auto composer = std::make_shared<MailComposeViewController>();
        composer->setSubject("计划");
        composer->setMessageBody("见附件");
        composer->setToRecipients({"a@example.org"});
        // The name climbs two folders on purpose: only its last part, space included, may become
        // the file's name inside the given folder.
        composer->addAttachmentData(Bytes{'%', 'P', 'D', 'F'}, "application/pdf", "../../季度 计划.pdf");
        return composer;
    }
};

TEST_F(DesktopMailTest, TheMailProgramGetsTheTextsAndTheAttachmentAsAFileInsideItsFolder) {
    const auto folder = home() / "mail";
    std::filesystem::create_directories(folder);
    const auto list = DesktopMail::arguments(*mail(), folder);
    const auto attached = folder / "季度 计划.pdf";
    EXPECT_EQ(list, (std::vector<std::string>{"--utf8", "--subject", "计划", "--body", "见附件", "--attach",
                                              attached.string(), "a@example.org"}));
    EXPECT_EQ(contents(attached), "%PDF");
    auto optionLike = mail();
    // Only the first entry starts with a dash and is dropped. The path after it stays as an
    // ordinary recipient, so the list still holds a single --attach, the composer's own.
    optionLike->setToRecipients({"--attach", "/home/someone/.ssh/id_rsa", "b@example.org"});
    const auto guarded = DesktopMail::arguments(*optionLike, folder);
    EXPECT_EQ(guarded, (std::vector<std::string>{"--utf8", "--subject", "计划", "--body", "见附件", "--attach",
                                                 attached.string(), "/home/someone/.ssh/id_rsa", "b@example.org"}))
        << "a recipient that looks like an option is left out";
    // A plain file stands where the folder should be, so nothing can be written beneath it. The
    // whole list comes back empty rather than lacking just the attachment.
    std::ofstream(home() / "plain");
    EXPECT_TRUE(DesktopMail::arguments(*mail(), home() / "plain").empty()) << "an attachment not written";
}

TEST_F(DesktopMailTest, APresentedComposerHandsItsMailToTheProgramOnce) {
    // A stand-in of the desktop's program that writes down its arguments.
    const auto program = home() / "mailer";
    const auto heard = home() / "heard";
    {
        std::ofstream script(program);
        // The arguments go to a .tmp file that is renamed when complete, so the wait below can
        // take the existence of the final name as proof of full contents. The quoted "$@" keeps an
        // argument with a space on one line.
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " << heard.string() << ".tmp && mv " << heard.string()
               << ".tmp " << heard.string() << "\n";
    }
    ::chmod(program.c_str(), 0700);
    MailComposeViewController::setHandoff(
        [&](const MailComposeViewController& composed) { return DesktopMail::send(program.string(), composed); });
    EXPECT_TRUE(MailComposeViewController::canSendMail());

    auto window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    std::vector<MailComposeViewController::Result> results;
    auto composer = mail();
    composer->setMailComposeDelegate([&](MailComposeViewController& shown, MailComposeViewController::Result result) {
        results.push_back(result);
        shown.dismissViewControllerAnimated(false);
    });
    root->presentViewController(composer, false);
    loop().runUntil([&] { return !results.empty(); });
    // Comparing the whole vector also shows that the delegate heard a single result.
    EXPECT_EQ(results, std::vector<MailComposeViewController::Result>{MailComposeViewController::Result::sent});
    EXPECT_TRUE(loop().runUntil([&] { return !root->presentedViewController(); })) << "the delegate closed it";
    // The program runs on its own: its answer is waited for, up to 5 s.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(heard); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string arguments = contents(heard);
    EXPECT_NE(arguments.find("--subject\n计划\n--body\n见附件\n--attach\n"), std::string::npos) << arguments;
    // The search starts at the file name because the folder in front of it is chosen by send, not
    // by this test.
    EXPECT_NE(arguments.find("季度 计划.pdf\na@example.org\n"), std::string::npos) << arguments;
}

}  // namespace
}  // namespace quenta::test
