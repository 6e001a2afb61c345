/*
 * Cases put system messages straight into the store, open the screen on the navigation stack and
 * compare what its table would draw. bubbleTexts() and headerText() go to the table's data source
 * and delegate, while queries() looks at the other end, the frames the local service received. The
 * readers of the table dereference `screen`, so open() has to run before them.
 */
#pragma once

#include <gtest/gtest.h>
#include <chrono>

#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/More/HVChatCellViewForSys.h"
#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/SysMessageDesk.h"

// The fixture of the HVUISysMessageViewControllerV2 cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/More that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

class HVUISysMessageViewControllerV2Test : public test::SignedInScreenFixture {
protected:
    // The fixture registers no observer itself; this clears those a case adds under `this`, whose
    // callbacks would otherwise point at a destroyed fixture.
    ~HVUISysMessageViewControllerV2Test() override { HVNotificationCenter::removeObserver(this); }

    static std::shared_ptr<HVModelSysMessage> sysMessage(int64_t id, const std::string& text, int64_t createTime) {
        auto message = std::make_shared<HVModelSysMessage>();
        message->sysMsgID = id;
        message->msg = text;
        message->createTime = createTime;
        message->mark = HVSysMessageDataManager::kMarkUnread;
        return message;
    }
    static int64_t now() { return CoreUtils::getLongFormatWithNowDate(); }
    // Stores messages 1..count, a minute apart, the last one now.
    static void storeMessages(int64_t count) {
        HVSysMessageDataManager::Messages messages;
        // With a count of 3, message 1 is dated two minutes ago, message 2 one minute ago and
        // message 3 now. The clock is read again for each message, so the gaps can exceed a minute
        // by the time the loop takes. A count of 0 inserts an empty list.
        for (int64_t id = 1; id <= count; ++id) {
            messages.push_back(sysMessage(id, "通知 " + std::to_string(id), now() - (count - id) * 60'000));
        }
        HVSysMessageDataManager().insertSysMessages(messages);
    }
    void open() {
        screen = std::make_shared<HVUISysMessageViewControllerV2>();
        push(screen);
    }
    // The texts of the bubbles the table shows, scrolled into view or not.
    std::vector<std::string> bubbleTexts() const {
        auto& table = *screen->sysMessageTableView();
        std::vector<std::string> texts;
        // Reads row 0 of each section only, so a message is expected to have a section of its own.
        for (int section = 0; section < table.numberOfSections(); ++section) {
            // Asking the data source builds the cell even for a row out of sight, for which
            // UIKit's table itself returns no cell.
            const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(
                table.dataSource()->cellForRowAtIndexPath(table, {section, 0}));
            const auto bubble = cell ? std::dynamic_pointer_cast<HVChatCellViewForSys>(cell->chatCell()) : nullptr;
            // The placeholder keeps one entry per section, so a cell of another kind fails the
            // comparison at its own position instead of shifting the later texts.
            texts.push_back(bubble ? bubble->data()->msgText : "?");
        }
        return texts;
    }
    std::string headerText(int section) {
        auto& table = *screen->sysMessageTableView();
        // Holds only for a section whose header view has a UILabel as its first subview.
        const auto header = table.tableDelegate()->viewForHeaderInSection(table, section);
        return std::dynamic_pointer_cast<UILabel>(header->subviews().at(0))->text();
    }
    // The bodies of the system-message queries the service received, by command.
    std::vector<nlohmann::json> queries(uint32_t command) const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
        }
        return bodies;
    }

    // `service` and `desk` are inherited, so they are built before this desk and outlive it.
    service::SysMessageDesk sysMessages{service, desk};
    // Null until open(); opening again replaces it.
    std::shared_ptr<HVUISysMessageViewControllerV2> screen;
};

}  // namespace quenta::test
