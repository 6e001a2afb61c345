/*
 * Rewrites the line from the settings' current description at each status notification. The
 * observer captures this, so the destructor must remove it before the object goes away.
 */
#include "tools/quenta/SessionStatusLine.h"

#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::app {

SessionStatusLine::SessionStatusLine(std::shared_ptr<test::TextBox> line) : line_(std::move(line)) {
    HVNotificationCenter::addObserver(
        this, [this](const Notification&) { line_->setText("状态 status: " + HVSettings::getInstance()->sysDesc()); },
        HVSettings::kSysStatusNotification);
}

SessionStatusLine::~SessionStatusLine() { HVNotificationCenter::removeObserver(this); }

}  // namespace quenta::app
