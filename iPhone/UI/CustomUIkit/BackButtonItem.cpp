#include "iPhone/UI/CustomUIkit/BackButtonItem.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

namespace {
std::shared_ptr<UIBarButtonItem> leavingButtonItem(const std::string& title, std::function<void()> action) {
    auto back = std::make_shared<UIButton>(Rect{0, 0, 51, 32});
    back->setTitle(title, UIControl::normal);
    back->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    back->setBackgroundImage(UIImage::imageNamed("btn_qnReturn_Bg")->stretchableImageWithLeftCapWidth(18, 15),
                             UIControl::normal);
    back->addTarget(back.get(), [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return std::make_shared<UIBarButtonItem>(back);
}
}  // namespace

std::shared_ptr<UIBarButtonItem> makeBackButtonItem(std::function<void()> action) {
    return leavingButtonItem("   返回", std::move(action));
}

std::shared_ptr<UIBarButtonItem> makeCancelButtonItem(std::function<void()> action) {
    return leavingButtonItem("   取消", std::move(action));
}

}  // namespace quenta
