/*
 * Holds the owner weakly and looks up its navigation at each opening, so a stored opener neither
 * keeps a closed screen alive nor reaches it.
 */
#include "iPhone/UI/Shared/ScreenOpener.h"

#include "Platform/UIKit/UINavigationController.h"

namespace quenta {

ScreenOpener pushingOn(std::weak_ptr<UIViewController> owner) {
    return [owner = std::move(owner)](std::shared_ptr<UIViewController> screen) {
        const auto alive = owner.lock();
        const auto navigation = alive ? alive->navigationController() : nullptr;
        if (navigation) navigation->pushViewController(std::move(screen), true);
    };
}

}  // namespace quenta
