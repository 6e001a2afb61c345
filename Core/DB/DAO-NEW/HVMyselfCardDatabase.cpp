/*
 * Maps the user's card row and its contact ways between table columns and model objects, and keeps
 * the two tables in step. Card reads meet in findFirstCard, which turns the first row into a card
 * and fetches the ways with a second query while that row is still open. A save runs saveSteps as
 * one unit: look for a stored card, insert or update it, then bring the ways into line. The mark
 * ties changes to sending: updateMySelfCard and updateSign set it, and findMySelfCardWillSync
 * selects by it.
 */
#include "Core/DB/DAO-NEW/HVMyselfCardDatabase.h"

#include <optional>

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kMyselfCardExceptionName = "HVMyselfCardDatabase exception";
constexpr int64_t kMarkChanged = 2;
// The binding type that deleteAllCardWays spares and that a later save does not insert again. The
// two must agree: sparing and inserting would double these ways, deleting without inserting would
// lose them.
constexpr int64_t kBindingKept = 1;

std::string describeMyselfCard(const HVModelMySelfCard& card) {
    return "<HVModelMySelfCard id=" + HVRowValues::describe(card.cardID) + ">";
}
std::string describeCardWay(const HVModelContactWay& way) {
    return "<HVModelContactWay type=" + HVRowValues::describe(way.type()) + " value=" +
           HVRowValues::describe(way.value()) + ">";
}
}  // namespace

std::shared_ptr<HVModelContactWay> HVMyselfCardDatabase::getMySelfCardWayByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto way = std::make_shared<HVModelContactWay>();
    way->setContactWayID(number(rows, "id"));
    way->setCardID(number(rows, "card_id"));
    way->setBindingType(number32(rows, "binding_type"));
    way->setRegType(number32(rows, "reg_type"));
    way->setName(text(rows, "name"));
    way->setValue(text(rows, "value"));
    way->setType(number(rows, "contact_type"));
    return way;
}

std::shared_ptr<HVModelMySelfCard> HVMyselfCardDatabase::getMySelfCardByResultSet(const SQLiteResultSet& rows) const {
    using namespace HVRowValues;
    auto card = std::make_shared<HVModelMySelfCard>();
    card->cardID = number(rows, "id");
    card->alias = text(rows, "alias");
    card->firstName = text(rows, "firstname");
    card->headerPhotoType = number32(rows, "head_photo_type");
    card->serverID = number(rows, "server_id");
    card->sex = number32(rows, "sex");
    card->sign = text(rows, "sign");
    card->lastName = text(rows, "surname");
    card->birthday = numberOrNone(rows, "birthday");
    card->userID = number(rows, "user_id");
    card->company = text(rows, "company");
    card->position = text(rows, "position");
    card->district = text(rows, "district");
    card->remark = text(rows, "remark");
    card->school = text(rows, "school");
    card->grade = text(rows, "grade");
    card->headerPhotoResID = text(rows, "head_photo_res");
    card->contactWayList = findAllCardWays();
    return card;
}

HVMyselfCardDatabase::WayList HVMyselfCardDatabase::findAllCardWays() const {
    WayList ways;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select * from myself_card_way ");
        while (rows.next()) ways.push_back(getMySelfCardWayByResultSet(rows));
    });
    return ways;
}

std::shared_ptr<HVModelMySelfCard> HVMyselfCardDatabase::findFirstCard(const char* sql) const {
    std::shared_ptr<HVModelMySelfCard> card;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(sql);
        // The card is built inside the callback because the row can only be read while its result
        // set is open.
        if (rows.next()) card = getMySelfCardByResultSet(rows);
    });
    return card;
}

std::shared_ptr<HVModelMySelfCard> HVMyselfCardDatabase::findMySelfCard() const {
    return findFirstCard("select * from myself_card ");
}

std::shared_ptr<HVModelMySelfCard> HVMyselfCardDatabase::findMySelfCardWillSync() const {
    // In SQL a NULL mark is not above 0, so a card stored without a mark is passed over just like
    // one marked 0.
    return findFirstCard("select * from myself_card where mark>0");
}

void HVMyselfCardDatabase::deleteAllCardWays() const {
    HVStoreWrite::statement(dbQueue(), kMyselfCardExceptionName, "deleteAllCardWays",
                            "delete from myself_card_way where binding_type!=?", kBindingKept);
}

// head_photo_res is not among the columns, so a photo is stored by a separate
// updateMySelfCardPhoto with the id answered here.
Number HVMyselfCardDatabase::insertMySelfCard(const HVModelMySelfCard& card) const {
    // The mark is stored too, so that a card changed before any was stored is still sent.
    return HVStoreWrite::insert(
        dbQueue(), kMyselfCardExceptionName, "insertMySelfCard:" + describeMyselfCard(card),
        "insert into myself_card ( alias ,firstname ,head_photo_type  ,server_id ,sex ,sign ,surname ,birthday "
        ",user_id,company,position,district,remark,school,grade,mark) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        card.alias, card.firstName, card.headerPhotoType, card.serverID, card.sex, card.sign, card.lastName,
        card.birthday, card.userID, card.company, card.position, card.district, card.remark, card.school, card.grade,
        card.mark);
}

// Placeholders are filled by position, and the order differs from insertMySelfCard: here sign
// follows remark, and mark comes before school and grade. A new column needs its value at the
// matching place in the argument list.
void HVMyselfCardDatabase::updateMySelfCardInner(const HVModelMySelfCard& card) const {
    HVStoreWrite::statement(
        dbQueue(), kMyselfCardExceptionName, "updateMySelfCardInner:" + describeMyselfCard(card),
        "update myself_card set alias =?,firstname =?,head_photo_type=? ,server_id =?,sex =?,surname=? "
        ",birthday=?,company=?,position=?,district=?,remark=?,sign = ?, mark=?,school=?,grade=? where id=?",
        card.alias, card.firstName, card.headerPhotoType, card.serverID, card.sex, card.lastName, card.birthday,
        card.company, card.position, card.district, card.remark, card.sign, card.mark, card.school, card.grade,
        card.cardID);
}

void HVMyselfCardDatabase::insertCardWay(HVModelContactWay& way, Number cardID) const {
    if (!way.regType()) way.setRegType(0);
    // With a NULL binding_type, the test `binding_type!=1` would be neither true nor false, so
    // deleteAllCardWays would leave the row and each later save would add another copy. Storing 0
    // keeps the row replaceable.
    if (!way.bindingType()) way.setBindingType(0);
    HVStoreWrite::statement(
        dbQueue(), kMyselfCardExceptionName, "insertCardWay:" + describeCardWay(way) + ", cardid:" + HVRowValues::describe(cardID),
        "insert into myself_card_way (card_id,contact_type,binding_type,reg_type,name,value) values (?,?,?,?,?,?)",
        cardID, way.type(), way.bindingType(), way.regType(), way.name(), way.value());
}

// Answering false from the callback fails the whole unit, so a step that throws after
// deleteAllCardWays cannot leave the card with its old ways gone and only some of the new ones
// stored.
void HVMyselfCardDatabase::saveMySelfCard(HVModelMySelfCard& card) const {
    // The failing step's exception is kept and thrown again once the queue has returned, so that
    // no exception object is shared between the queue's thread and the caller's.
    std::optional<NamedException> failure;
    const bool saved = HVStoreWrite::unit(dbQueue(), [&](SQLiteDatabase&) {
        try {
            saveSteps(card);
            return true;
        } catch (const NamedException& exception) {
            failure.emplace(exception.name(), exception.reason());
            return false;
        }
    });
    if (failure) throw NamedException(*failure);
    // Reached when no step threw but the unit still did not succeed; the reason then names the
    // save as a whole instead of a single step.
    if (!saved) throw NamedException(kMyselfCardExceptionName, "saveMySelfCard:" + describeMyselfCard(card));
}

void HVMyselfCardDatabase::saveSteps(HVModelMySelfCard& card) const {
    const std::shared_ptr<HVModelMySelfCard> stored = findMySelfCard();
    if (!stored) {
        // The row comes first because its new id is what the ways are stored under. All ways are
        // inserted here, those of binding type 1 included, since no earlier save has stored them.
        card.cardID = insertMySelfCard(card);
        for (const auto& way : card.contactWayList) {
            if (way) insertCardWay(*way, card.cardID);
        }
        return;
    }
    // The stored ids win over the caller's. updateMySelfCardInner writes server_id, so a card
    // built without one would otherwise clear it: with 5 stored and none in the card, 5 is written
    // back.
    card.cardID = stored->cardID;
    card.serverID = stored->serverID;
    card.userID = stored->userID;
    updateMySelfCardInner(card);
    deleteAllCardWays();
    // Ways of binding type 1 are still in the table after the delete, so only those with none or 0
    // go in. If the card lists one way of type 1 and one of type 0, the first row stays untouched
    // and the second is written anew.
    for (const auto& way : card.contactWayList) {
        if (way && way->bindingType().value_or(0) == 0) insertCardWay(*way, card.cardID);
    }
}

// The mark has to be set before the save, because both the insert and the update write whatever
// mark the card holds.
void HVMyselfCardDatabase::updateMySelfCard(HVModelMySelfCard& card) const {
    card.mark = kMarkChanged;
    saveMySelfCard(card);
}

void HVMyselfCardDatabase::updateMySelfCardPhoto(const Text& headerPhotoResID, Number cardID) const {
    HVStoreWrite::statement(dbQueue(), kMyselfCardExceptionName,
                            "updateMySelfCardPhoto:" + HVRowValues::describe(headerPhotoResID) +
                                ", cardid:" + HVRowValues::describe(cardID),
                            "update myself_card set head_photo_res=? where id=?", headerPhotoResID, cardID);
}

// Signature and mark change in one statement, so a new signature cannot be stored without being
// picked up by findMySelfCardWillSync.
void HVMyselfCardDatabase::updateSign(const Text& sign, Number cardID) const {
    HVStoreWrite::statement(dbQueue(), kMyselfCardExceptionName,
                            "updateSign:" + HVRowValues::describe(sign) + ", cardid:" + HVRowValues::describe(cardID),
                            "update myself_card set sign=?,mark = ? where id=?", sign, kMarkChanged, cardID);
}

}  // namespace quenta
