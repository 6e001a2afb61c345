#pragma once

#include <memory>

#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextFieldDelegate.h"

namespace quenta {

class RQSearchTextField;

// A search field's delegate that also hears which result row the user chose: the row's cell.
class RQSearchTextFieldDelegate : public UITextFieldDelegate {
public:
    virtual void textField(RQSearchTextField& field, const std::shared_ptr<UITableViewCell>& object) = 0;
};

}  // namespace quenta
