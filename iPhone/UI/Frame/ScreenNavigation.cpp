/*
 * Builds and configures the view controllers that other areas ask for, returning them as plain
 * UIViewController pointers so that callers need not know the concrete classes. Nothing is
 * presented here; showing the returned screen is left to the caller. Web pages, HTML text and
 * documents share one controller class and differ in the setters called on it.
 */
#include "iPhone/UI/Shared/ScreenNavigation.h"

#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"

namespace quenta::ScreenNavigation {

std::shared_ptr<UIViewController> personConversation(std::shared_ptr<HVModelPersonalMsgGroup> conversation) {
    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(std::move(conversation));
    return chat;
}

std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember> member) {
    auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
    card->setMember(member);
    // The card opened by this route is for viewing, so editing is switched off explicitly.
    card->setIsEditable(false);
    return card;
}

std::shared_ptr<UIViewController> webPage(const std::string& caption, const std::string& url) {
    auto page = std::make_shared<WebHalvomeViewController>();
    page->setCaption(caption);
    page->setUrl(url);
    return page;
}

std::shared_ptr<UIViewController> htmlPage(const std::string& caption, const std::string& html) {
    auto page = std::make_shared<WebHalvomeViewController>();
    page->setCaption(caption);
    // The markup itself is handed over here, where webPage sets an address.
    page->setloadHtml(html);
    return page;
}

std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo& document, const std::string& caption) {
    auto viewer = std::make_shared<WebHalvomeViewController>();
    viewer->setScalesPageToFit(true);
    viewer->setResInfo(document);
    viewer->setCaption(caption);
    // Caption changes are switched off, so the document keeps the caption given by the caller.
    viewer->setChangeCaption(false);
    return viewer;
}

std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete> delegate) {
    auto chooser = std::make_shared<HVUIDocumentSelectController>();
    // The delegate travels as a weak pointer, so passing it here doesn't make the caller an owner
    // of itself through the chooser.
    chooser->setDelegate(std::move(delegate));
    return chooser;
}

std::shared_ptr<UIViewController> myDocuments() { return std::make_shared<HVUIMyDocumentController>(); }

std::shared_ptr<UIViewController> placeOnMap(const std::string& name, double latitude, double longitude) {
    return MapViewController::initWithName(name, latitude, longitude);
}

// Uses the same map class as placeOnMap, but starts it with a delegate instead of a named
// position.
std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate> delegate) {
    return MapViewController::initWithDelegate(std::move(delegate));
}

}  // namespace quenta::ScreenNavigation
