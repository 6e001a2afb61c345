/*
 * Builds the gallery's pictures of the document viewer, the user's document list and the document
 * chooser. The viewer states set their content on the controller before pushing it. The list
 * states push first and then post a made page through the notification centre, because the screen
 * has to be there to receive it.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVDocumentRequest.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/UIKit/RecordingWebEngine.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// Pushed as the screens that open it push it: without the tab bar.
std::shared_ptr<UIWindow> pushedDocumentsScreen(const std::shared_ptr<UIViewController>& controller) {
    // Made only once per run, so a state that has already called it for its own needs loses
    // nothing by this second call.
    prepareGalleryStore();
    controller->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::personalCentre, controller);
}

// The page the lists get from the service, as it arrives.
void answerDocuments() {
    std::vector<std::shared_ptr<HVModelDocument>> page;
    const std::vector<std::pair<std::string, std::string>> files{
        {"季度计划.pdf", "application/pdf"}, {"会议纪要.doc", "application/msword"}, {"预算.xls", "application/vnd.ms-excel"},
        {"说明.txt", "text/plain"},         {"介绍.html", "text/html"},           {"录音.amr", "audio/amr"}};
    int64_t id = 100;
    for (const auto& [name, mime] : files) {
        auto document = std::make_shared<HVModelDocument>();
        // The decrement takes effect before the resource id is built, so the first document has id
        // 100 with "gallery-99" and the sixth id 95 with "gallery-94". Both series stay free of
        // duplicates.
        document->documentID = id--;
        document->documentName = name;
        document->mimeType = mime;
        document->showSize = "12.50K";
        document->resourceId = "gallery-" + std::to_string(id);
        document->createTime = CoreUtils::getLongFormatWithNowDate();
        page.push_back(document);
    }
    // Posted under the name of the service's own answer, so screens take the page by their usual
    // path. The state code is spelled as int64_t so that the dictionary does not hold a plain int.
    HVNotificationCenter::postNotificationName(HVDocumentRequest::kPreQuery, {}, {{"stateCode", int64_t{0}}, {"docList", page}});
}

// An engine that cannot start, as on a machine without what it needs.
struct UnavailableEngine : RecordingWebEngine {
    // Giving a reason is what marks the engine as unavailable; everything else is inherited from
    // the recording engine.
    std::optional<std::string> unavailableReason() const override { return "图形环境不可用"; }
};

const GalleryRegistration documentsRegistration("Documents", [] {
    return std::vector<GalleryState>{
        {"documents-viewer-html",
         [] {
             auto viewer = std::make_shared<WebHalvomeViewController>();
             viewer->setCaption("组织介绍");
             viewer->setloadHtml("<h1>Quenta</h1><p>企业即时通讯</p>");
             return pushedDocumentsScreen(viewer);
         }},
        {"documents-viewer-text",
         [] {
             // Needed here already, ahead of pushedDocumentsScreen: the file below is written
             // before the push, and its path must lie in the gallery's data folder.
             prepareGalleryStore();
             HVResourceInfo info;
             info.setResID("gallery-text");
             info.setResName("说明.txt");
             info.setResMimeType("text/plain");
             // The path is derived from the same resource info that the viewer receives, so the
             // viewer finds this file as one already on disk.
             AtomicFile::write(CoreUtils::getDocFileNameWithResInfo(info), Bytes{0xD6, 0xD0, 0xCE, 0xC4});
             auto viewer = std::make_shared<WebHalvomeViewController>();
             viewer->setCaption("说明.txt");
             viewer->setChangeCaption(false);
             viewer->setResInfo(info);
             return pushedDocumentsScreen(viewer);
         }},
        {"documents-viewer-error",
         [] {
             // The factory is shared by the whole program, so it is replaced only while this
             // viewer is built and pushed. Without the reset before the return, later viewer
             // states would get the unavailable engine too.
             setWebEngineFactory([] { return std::make_unique<UnavailableEngine>(); });
             auto viewer = std::make_shared<WebHalvomeViewController>();
             viewer->setCaption("帮助");
             viewer->setUrl("http://127.0.0.1/help");
             auto window = pushedDocumentsScreen(viewer);
             setWebEngineFactory(nullptr);
             return window;
         }},
        {"documents-my-documents",
         [] {
             auto window = pushedDocumentsScreen(std::make_shared<HVUIMyDocumentController>());
             answerDocuments();
             return window;
         }},
        {"documents-my-documents-empty", [] { return pushedDocumentsScreen(std::make_shared<HVUIMyDocumentController>()); }},
        {"documents-chooser",
         [] {
             auto chooser = std::make_shared<HVUIDocumentSelectController>();
             auto window = pushedDocumentsScreen(chooser);
             // The chooser is filled by the same notification as the document list.
             answerDocuments();
             return window;
         }},
    };
});

}  // namespace
}  // namespace quenta
