#pragma once

#include <memory>
#include <string>

#include "Core/Utils/HVResourceInfo.h"

namespace quenta {

class HVModelOrganizationMember;
class HVModelPersonalMsgGroup;
class HVUIDocumentSelectDelegete;
class MapViewControllerDelegate;
class UIViewController;

// The screens one area opens in another. A screen area never includes another area's headers: it
// asks here for the screen, made as that area makes it, and shows it itself as before (pushes or
// presents it, with or without the bottom bar). Implemented once by the application frame, the only
// floor that knows every area; a program or test that links the user interface has it.
namespace ScreenNavigation {

// The conversation with one person, on the conversation record the message store hands out.
std::shared_ptr<UIViewController> personConversation(std::shared_ptr<HVModelPersonalMsgGroup> conversation);
// An organisation member's card, read-only.
std::shared_ptr<UIViewController> memberCard(std::shared_ptr<HVModelOrganizationMember> member);

// The in-application viewer on a web page by its address, or on an HTML text.
std::shared_ptr<UIViewController> webPage(const std::string& caption, const std::string& url);
std::shared_ptr<UIViewController> htmlPage(const std::string& caption, const std::string& html);
// The viewer on a stored document, fitted to the screen and keeping its caption.
std::shared_ptr<UIViewController> documentViewer(const HVResourceInfo& document, const std::string& caption);
// The chooser of one of my documents, answering `delegate`.
std::shared_ptr<UIViewController> documentChooser(std::weak_ptr<HVUIDocumentSelectDelegete> delegate);
// My documents.
std::shared_ptr<UIViewController> myDocuments();

// The map on a named place.
std::shared_ptr<UIViewController> placeOnMap(const std::string& name, double latitude, double longitude);
// The map where a place is picked, answering `delegate`.
std::shared_ptr<UIViewController> placePicker(std::weak_ptr<MapViewControllerDelegate> delegate);

}  // namespace ScreenNavigation

}  // namespace quenta
