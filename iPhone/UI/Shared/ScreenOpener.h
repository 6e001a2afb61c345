#pragma once

#include <functional>
#include <memory>

namespace quenta {

class UIViewController;

// How a shared part opens a screen (a place's map, a page, a document): its owner shows it on the
// owner's own navigation. An empty opener opens nothing.
using ScreenOpener = std::function<void(std::shared_ptr<UIViewController> screen)>;

// Pushes the screen on the navigation `owner` stands on, while the owner is there and on one.
ScreenOpener pushingOn(std::weak_ptr<UIViewController> owner);

// Opens through the `openScreen` entry of the delegate `view` has at the time of the opening (a
// view is often given its delegate after it made its parts).
template <class View>
ScreenOpener openerOfDelegate(std::weak_ptr<const View> view) {
    return [view = std::move(view)](std::shared_ptr<UIViewController> screen) {
        const auto alive = view.lock();
        const auto delegate = alive ? alive->delegate() : nullptr;
        if (delegate && delegate->openScreen) delegate->openScreen(std::move(screen));
    };
}

}  // namespace quenta
