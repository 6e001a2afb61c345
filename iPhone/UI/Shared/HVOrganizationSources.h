#pragma once

#include <functional>
#include <memory>

#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"
#include "iPhone/UI/Shared/ContacterView.h"

namespace quenta {

// Where the contacts screens get the organisation views they host: the browser of the department
// tab (the organisation browser), the tree of the contacts tab and the tree the contact chooser picks
// from. The application frame, which knows the organisation screens, implements it and installs its
// implementation at launch; a test installs its own or the frame's. Until one is installed each
// source makes no view and says so on stderr. Main thread only, as the screens are.
class HVOrganizationSources {
public:
    // A hosted view of the department tab together with the view itself.
    struct HostedView {
        std::shared_ptr<ContacterView> contacter;
        std::shared_ptr<UIView> view;
        // The vertical shift while its search is active.
        std::function<void(double offset)> setSearchModeOffset;
        // Shows the home branch once the first directory download has fetched it.
        std::function<void()> homeBranchDownloaded;
    };

    // The organisation tree of the contacts tab.
    struct TreeView {
        std::shared_ptr<UIView> view;
        // Makes the tree the directory's displayed view and reloads it (each time the tab appears).
        std::function<void()> showCurrent;
    };

    virtual ~HVOrganizationSources() = default;

    // The installed sources.
    static HVOrganizationSources& current();
    // Installs `sources`; none puts back the ones that make nothing.
    static void install(std::shared_ptr<HVOrganizationSources> sources);

    // The organisation browser at a node (none: the list of the user's organisations), owned by the
    // tab root, which it retitles and whose "+" item it shows at the home branch only.
    virtual HostedView makeBrowser(Rect frame, const Number& structId,
                                   const std::shared_ptr<UIViewController>& owner) = 0;
    // The organisation tree of the contacts tab, shifted by `searchModeOffset` while its search is active.
    virtual TreeView makeContactsTree(Rect frame, double searchModeOffset,
                                      const std::shared_ptr<UIViewController>& owner) = 0;
    // The organisation tree in select mode for the chooser (its owner), over every organisation of the
    // user; making it clears the directory's selection marks.
    virtual std::shared_ptr<ChooseContacterView> makeChooseSource(Rect frame,
                                                                  const std::shared_ptr<UIViewController>& owner) = 0;
};

}  // namespace quenta
