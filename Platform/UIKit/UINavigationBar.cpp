#include "Platform/UIKit/UINavigationBar.h"

namespace quenta {

bool UINavigationBar::showsBackButton() const {
    const auto top = topItem();
    return backItem() && !top->hidesBackButton() && !top->leftBarButtonItem();
}

std::string UINavigationBar::backButtonTitle() const {
    const auto back = backItem();
    if (!back) return {};
    if (const auto& item = back->backBarButtonItem()) return item->title();
    return back->title();
}

void UINavigationBar::tapBackButton() const {
    if (showsBackButton() && backAction_) backAction_();
}

}  // namespace quenta
