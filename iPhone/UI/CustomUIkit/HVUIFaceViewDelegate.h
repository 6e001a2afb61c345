#pragma once

#include <string>

namespace quenta {

// Who receives the faces picked in a face picker. Both calls are optional: by default nothing.
class HVUIFaceViewDelegate {
public:
    virtual ~HVUIFaceViewDelegate() = default;

    // The face's text, such as "[微笑]", to insert into the delegate's text.
    virtual void insertMsgText(const std::string& /*text*/) {}
    // After a pick: the delegate's text view takes the keyboard focus again.
    virtual void refocusTextView() {}
};

}  // namespace quenta
