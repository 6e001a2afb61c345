#pragma once

#include "iPhone/UI/Shared/HVOrganizationSources.h"

namespace quenta {

// The organisation views of the application: the organisation screens' browser and trees. Installed
// at launch (ScreenFaces). Main thread only.
class FrameOrganizationSources final : public HVOrganizationSources {
public:
    HostedView makeBrowser(Rect frame, const Number& structId, const std::shared_ptr<UIViewController>& owner) override;
    TreeView makeContactsTree(Rect frame, double searchModeOffset,
                              const std::shared_ptr<UIViewController>& owner) override;
    std::shared_ptr<ChooseContacterView> makeChooseSource(Rect frame,
                                                          const std::shared_ptr<UIViewController>& owner) override;
};

}  // namespace quenta
