/*
 * Runs the small modal form that turns a typed name and mobile number into a contact. viewDidLoad
 * builds the two rows and the bar buttons, and doneCreate checks the input, gives the contact to
 * the chooser and closes the form while the write is still queued. The queued job keeps its own
 * references to the contact and the chooser, so its result can be handled after the form is gone.
 */
#include "iPhone/UI/Contacts/CreateNewMemberViewController.h"

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"

namespace quenta {

namespace {

// Has no background of its own, so the row's separator picture and line stay visible behind the
// text.
std::shared_ptr<UILabel> caption(Rect frame, const char* text) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setFont(UIFont::boldSystemFontOfSize(15));
    label->setText(text);
    return label;
}

std::shared_ptr<UITextField> field(Rect frame, const char* placeholder) {
    auto made = std::make_shared<UITextField>(frame);
    made->placeholder = placeholder;
    made->borderStyle = UITextField::BorderStyle::none;
    return made;
}

}  // namespace

void CreateNewMemberViewController::viewDidLoad() {
    view()->setBackgroundColor(Palette::rgb(227, 230, 236));
    setTitle(kTitle);
    auto separator = std::make_shared<UIImageView>(Rect{0, 0, 320, 90});
    separator->setImage(UIImage::imageNamed("separator_line"));
    auto line = std::make_shared<UIView>(Rect{0, 40, 320, 1});
    line->setBackgroundColor(UIColor::gray());
    line->setAlpha(0.5);
    separator->addSubview(line);
    view()->addSubview(separator);
    // Both bar button actions capture the bare controller, so they must not be run after it is
    // destroyed.
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("取消", UIBarButtonItem::Style::bordered, [this] { popBack(); }));
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [this] { doneCreate(); }));
    view()->addSubview(caption({10, 10, 200, 20}, "联系人姓名:"));
    view()->addSubview(caption({10, 50, 200, 20}, "手机号码:"));
    nameTextField_ = field({100, 10, 300, 30}, "输入姓名");
    phoneTextField_ = field({85, 50, 300, 30}, "输入手机号码");
    phoneTextField_->keyboardType = UITextField::KeyboardType::numberPad;
    view()->addSubview(nameTextField_);
    view()->addSubview(phoneTextField_);
    nameTextField_->becomeFirstResponder();
}

void CreateNewMemberViewController::popBack() { dismissViewControllerAnimated(true); }

// Static and without a delegate, so a queued job can raise it when the form no longer exists.
void CreateNewMemberViewController::alert(const char* text) {
    std::make_shared<UIAlertView>("", text, std::weak_ptr<UIAlertViewDelegate>(), "好的", std::vector<std::string>())->show();
}

void CreateNewMemberViewController::doneCreate() {
    const std::string name = nameTextField_->text();
    const std::string number = phoneTextField_->text();
    // Blanks alone do not count as a name: three spaces trim to length 0 and are refused. A name
    // that passes is stored as typed, outer blanks included.
    if (CoreUtils::lengthOfStringByTrimmingWhitespace(name) == 0) return alert(kNoName);
    if (number.empty()) return alert(kNoNumber);
    auto way = HVModelContactWay::initWithType(0);
    way->setType(HVModelContactWay::kTypeMobile);
    way->setValue(number);
    // Only a mobile number gives the chooser a row to show the new person in.
    if (!way->isMobile()) return alert(kBadNumber);

    auto contact = std::make_shared<HVModelContact>();
    auto card = std::make_shared<HVModelContactCard>();
    card->setAlias(name);
    card->setContactWayList({way});
    contact->setInActivedCard(card);
    // Chosen at once; stored without waiting for the store, which another writer (a catch-up) may
    // hold for a while. The write gets a record of its own: the chooser shows this one, and takes
    // it away again when the store refuses it.
    if (const auto chooser = chooser_.lock()) chooser->addDefaultContacter(contact);
    // The stored copy is made here, before the job is queued, so the job does not read the record
    // the chooser shows. The original pointer travels along as the very object to take out again
    // on a refusal.
    ScreenWrites::queue([stored = contact->copy(), shown = contact, chooser = chooser_] {
        if (!HVContactBuzManager().insertContact(stored)) {
            Dispatch::async_main([shown, chooser] {
                if (const auto showing = chooser.lock()) showing->removeDefaultContacter(shown);
                alert(kNotStored);
            });
            // A refused contact leaves nothing to send, so the synchronisation is skipped.
            return;
        }
        HVServiceSyncManager::getInstance()->syncContactReq();
    });
    popBack();
}

}  // namespace quenta
