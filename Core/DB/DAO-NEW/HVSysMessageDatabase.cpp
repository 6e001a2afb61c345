#include "Core/DB/DAO-NEW/HVSysMessageDatabase.h"

#include <cstdint>
#include <mutex>
#include <optional>

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Core/Utils/CoreUtils.h"

namespace quenta {

namespace {
constexpr const char* kSysMessageExceptionName = "HVSysMessageDatabase exception";

std::string describeSysMessage(const HVModelSysMessage& message) {
    return "<HVModelSysMessage id=" + HVRowValues::describe(message.sysMsgID) + ">";
}

// The newest message of the file read last, kept until the table is written: the conversation
// list shows it on every rebuild. Every write drops it, and a read that began before a drop is
// not kept.
class KeptNewestMessage {
public:
    using Message = std::shared_ptr<HVModelSysMessage>;

    // The message kept for that queue's file; else none, and `drops` tells keep() when the read
    // began.
    std::optional<Message> find(const std::shared_ptr<HVDatabaseQueue>& queue, uint64_t& drops) {
        std::lock_guard lock(mutex_);
        if (message_ && !queue_.owner_before(queue) && !queue.owner_before(queue_)) return *message_;
        drops = drops_;
        return std::nullopt;
    }
    void keep(const std::shared_ptr<HVDatabaseQueue>& queue, uint64_t drops, Message message) {
        std::lock_guard lock(mutex_);
        if (drops != drops_) return;
        queue_ = queue;
        message_ = std::move(message);
    }
    void drop() {
        std::lock_guard lock(mutex_);
        message_.reset();
        ++drops_;
    }

private:
    std::mutex mutex_;
    std::weak_ptr<HVDatabaseQueue> queue_;
    std::optional<Message> message_;  // none stored is kept as a null message
    uint64_t drops_ = 0;
};

KeptNewestMessage& keptNewestMessage() {
    static KeptNewestMessage kept;
    return kept;
}
}  // namespace

template <class... Values>
void HVSysMessageDatabase::write(const std::string& reason, std::string_view sql, const Values&... values) const {
    HVStoreWrite::statement(dbQueue(), kSysMessageExceptionName, reason, sql, values...);
    // Dropped once the outermost write has ended, committed or undone: a read of another thread
    // meanwhile may have kept what was there before.
    dbQueue()->afterWriteEnds([] { keptNewestMessage().drop(); });
}

std::shared_ptr<HVModelSysMessage> HVSysMessageDatabase::getSysMsgByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto message = std::make_shared<HVModelSysMessage>();
    message->sysMsgID = number(rows, "id");
    message->createTime = number(rows, "create_time");
    message->fromCardID = number(rows, "from_card_id");
    message->msg = text(rows, "msg");
    message->fromCardJsonData = text(rows, "from_card_json_data");
    message->fromAlias = text(rows, "from_alias");
    message->fromCode = text(rows, "from_code");
    message->toCode = text(rows, "to_code");
    message->paramJsonData = text(rows, "param_json_data");
    message->paramID = number(rows, "param_id");
    message->type = number32(rows, "type");
    message->mark = number32(rows, "mark");
    message->updateTime = number(rows, "update_time");
    return message;
}

HVSysMessageDatabase::MessageList HVSysMessageDatabase::findAllSysMsg() const {
    MessageList messages;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select * from sys_msg order by id asc");
        while (rows.next()) messages.push_back(getSysMsgByResultSet(rows));
    });
    return messages;
}

int32_t HVSysMessageDatabase::getCountForState(Number mark) const {
    int32_t count = 0;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select count(id) from sys_msg where mark = ?", mark);
        if (rows.next()) count = rows.intForColumn(0);
    });
    return count;
}

Number HVSysMessageDatabase::getMaxID() const {
    Number maximum;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select max(id) as maxid from sys_msg");
        if (rows.next()) maximum = rows.longForColumn(0);
    });
    return maximum;
}

std::shared_ptr<HVModelSysMessage> HVSysMessageDatabase::findSysMsgWithID(Number sysMsgID) const {
    std::shared_ptr<HVModelSysMessage> message;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select * from sys_msg where id=?", sysMsgID);
        if (rows.next()) message = getSysMsgByResultSet(rows);
    });
    return message;
}

std::shared_ptr<HVModelSysMessage> HVSysMessageDatabase::findLastSysMsg() const {
    std::shared_ptr<HVModelSysMessage> message;
    queryInDatabase([&](SQLiteDatabase& db) {
        // Inside a transaction the read sees its changes, which a rollback of it (or of a
        // savepoint) may undo: it neither takes the kept message nor keeps what it read.
        const bool committedState = !db.isInTransaction();
        uint64_t drops = 0;
        if (committedState) {
            if (const auto kept = keptNewestMessage().find(dbQueue(), drops)) {
                message = *kept;
                return;
            }
        }
        SQLiteResultSet rows = db.executeQuery("select * from sys_msg order by id desc limit 1");
        if (rows.next()) message = getSysMsgByResultSet(rows);
        // A failed read is not kept as "none stored".
        if (committedState && !db.hadError()) keptNewestMessage().keep(dbQueue(), drops, message);
    });
    return message;
}

void HVSysMessageDatabase::insertSysMsg(const HVModelSysMessage& message) const {
    write("insertSysMsg:" + describeSysMessage(message),
          "insert into sys_msg (id,create_time,type,msg,from_card_id,from_card_json_data,from_alias,from_code,"
          "to_code,param_json_data,param_id,mark) values (?,?,?,?,?,?,?,?,?,?,?,?)",
          message.sysMsgID, message.createTime, message.type, message.msg, message.fromCardID,
          message.fromCardJsonData, message.fromAlias, message.fromCode, message.toCode, message.paramJsonData,
          message.paramID, message.mark);
}

void HVSysMessageDatabase::updateSysMsgParamID(Number paramID, Number sysMsgID) const {
    using HVRowValues::describe;
    write("updateSysMsgParamID:" + describe(paramID) + ",msg_id:" + describe(sysMsgID),
          "update sys_msg set param_id = ? where id=?", paramID, sysMsgID);
}

void HVSysMessageDatabase::markSysMsgWithID(Number sysMsgID, Number mark) const {
    using HVRowValues::describe;
    write("markSysMsgWithID:" + describe(sysMsgID) + ",mark_tag:" + describe(mark),
          "update sys_msg set mark = ?,update_time = ? where id=?", mark, CoreUtils::getLongFormatWithNowDate(),
          sysMsgID);
}

void HVSysMessageDatabase::deleteSysMsgWithID(Number sysMsgID) const {
    write("deleteSysMsgWithID:" + HVRowValues::describe(sysMsgID), "delete from sys_msg where id=?", sysMsgID);
}

void HVSysMessageDatabase::deleteAllSysMSg() const { write("deleteAllSysMsg", "delete from sys_msg"); }

}  // namespace quenta
