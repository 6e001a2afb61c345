#pragma once

namespace quenta {

class KBCustomTextField;

// Hears when the keyboard of a KBCustomTextField opens and closes.
class KBCustomTextFieldDelegate {
public:
    virtual ~KBCustomTextFieldDelegate() = default;

    virtual void keyboardShow(KBCustomTextField& field) = 0;
    virtual void keyboardHide(KBCustomTextField& field) = 0;
};

}  // namespace quenta
