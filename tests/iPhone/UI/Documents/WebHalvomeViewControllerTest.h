/*
 * Gives the document viewer cases a signed-in app with a further tab, an application delegate that
 * is handed that tab's index, and a local document service. A case builds a resource record, may
 * write its bytes where the cache lookup expects them, pushes a configured viewer and then reads
 * what the recording web engine was asked to load. The derived sharing fixture puts one PDF both
 * in the service's store and in the cache, then drives the share sheet by button index. The
 * application delegate and the mail flag are process-wide, so the destructor resets them.
 */
#pragma once

#include <gtest/gtest.h>

#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/RecordingWebEngine.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/CustomUIkit/HVProgressView.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tests/support/TabSelectingDelegate.h"
#include "tools/local-service/DocumentDesk.h"

// The fixture of the WebHalvomeViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Documents that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using Load = RecordingWebEngine::Load;

inline HVResourceInfo resourceInfo(const std::string& id, const std::string& name, const std::string& mime) {
    HVResourceInfo info;
    info.setResID(id);
    info.setResName(name);
    info.setResMimeType(mime);
    return info;
}

class WebHalvomeViewControllerTest : public test::SignedInScreenFixture {
protected:
    // Points at the tab appended in the constructor only while the base fixture supplies exactly
    // one tab before it.
    static constexpr size_t kPersonalCentreTab = 1;

    WebHalvomeViewControllerTest() {
        // The list is a copy, so the appended controller reaches the tab bar only through
        // setViewControllers.
        auto controllers = tabs->viewControllers();
        controllers.push_back(std::make_shared<UINavigationController>(std::make_shared<UIViewController>()));
        tabs->setViewControllers(controllers);
        UIApplication::sharedApplication().setDelegate(std::make_shared<TabSelectingDelegate>(tabs, kPersonalCentreTab));
    }
    ~WebHalvomeViewControllerTest() override {
        // Without this reset a later case in the same process would still reach this fixture's
        // tabs through the delegate.
        UIApplication::sharedApplication().setDelegate(nullptr);
        MailComposeViewController::setCanSendMail(false);
    }

    // Runs configure before the push, so whatever the case sets is in place when the viewer comes
    // on screen.
    std::shared_ptr<WebHalvomeViewController> open(const std::function<void(WebHalvomeViewController&)>& configure) {
        auto viewer = std::make_shared<WebHalvomeViewController>();
        configure(*viewer);
        viewer->setHidesBottomBarWhenPushed(true);
        push(viewer);
        return viewer;
    }
    static RecordingWebEngine& engine(const WebHalvomeViewController& viewer) {
        return *RecordingWebEngine::of(*viewer.webView());
    }
    // Writes to the path derived from the record, which is where a lookup with the same record
    // will find it. A failed write is reported but does not stop the case.
    static std::filesystem::path cached(const HVResourceInfo& info, const Bytes& bytes) {
        const auto path = CoreUtils::getDocFileNameWithResInfo(info);
        EXPECT_TRUE(AtomicFile::write(path, bytes));
        return path;
    }
    // Joins the path as it stands, without percent-escaping.
    static std::string fileURL(const std::filesystem::path& path) { return "file://" + path.string(); }

    service::DocumentDesk documents{service, desk, resources.store()};
};

class ViewerSharingTest : public WebHalvomeViewControllerTest {
protected:
    std::shared_ptr<WebHalvomeViewController> openPlan() {
        resources.store().put("doc-9", {std::make_shared<const Bytes>(Bytes{1, 2, 3}), "application/pdf", "plan.pdf"});
        cached(plan, Bytes{1, 2, 3});
        return open([&](WebHalvomeViewController& v) { v.setResInfo(plan); });
    }
    // The ASSERT lines return from this helper only, so a case goes on after a failure here unless
    // it checks for one itself.
    void share(WebHalvomeViewController& viewer, int32_t button) {
        ASSERT_TRUE(viewer.shareButton());
        viewer.showShareSheet();
        ASSERT_EQ(UIActionSheet::visibleSheets().size(), 1u);
        const auto sheet = UIActionSheet::visibleSheets()[0];
        EXPECT_EQ(sheet->tag(), WebHalvomeViewController::kShareSheetTag);
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"保存到我的文档", "分享给联系人（群组）", "邮件导出",
                                                                   "用其他程序打开", "取消"}));
        ASSERT_TRUE(driver().pressSheetButton(button));
    }

    const HVResourceInfo plan = resourceInfo("doc-9", "plan.pdf", "application/pdf");
};

}  // namespace quenta::test
