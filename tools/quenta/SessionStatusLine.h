#pragma once

#include <memory>

#include "tests/support/TextBox.h"

namespace quenta::app {

// A line on the screen showing the session's status text as it changes.
class SessionStatusLine {
public:
    explicit SessionStatusLine(std::shared_ptr<test::TextBox> line);
    ~SessionStatusLine();
    SessionStatusLine(const SessionStatusLine&) = delete;
    SessionStatusLine& operator=(const SessionStatusLine&) = delete;

private:
    std::shared_ptr<test::TextBox> line_;
};

}  // namespace quenta::app
