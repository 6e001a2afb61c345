/*
 * Keeps contacts in three SQLite tables: a row of contact has rows in contact_card, and each card
 * has rows in contact_way. Reads run inside queryInDatabase and turn rows into models through
 * three row readers, which rely on the column order of the shared select texts; loadCards then
 * attaches cards and ways to contacts already read. Writes go through write, insert or writeUnit,
 * which report failures under one exception name. The mark column ties deletion to synchronising:
 * a contact linked to a phone book person stays as a marked row when deleted, and the sync query
 * picks up rows whose mark is above -1.
 */
#include "Core/DB/DAO-NEW/HVContacterDatabase.h"

#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Core/DB/DAO-NEW/HVRowValues.h"
#include "Core/DB/DAO-NEW/HVStoreWrite.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
constexpr const char* kContacterExceptionName = "HVContacterDatabase exception";
// The sync queries test mark>?, so a row with this value is left out, while 0, 1 and higher values
// are candidates. A NULL mark fails the comparison too and is not picked up.
constexpr int64_t kMarkSynchronised = -1;
// Set on a row that stays in the table although its contact was deleted; loadRawContactList leaves
// such rows out.
constexpr int64_t kMarkDeleted = 1;
// Values of contact_card.type. loadCards looks for one card of each type per contact and hands
// them to separate setters, so a card of another type is read but attached to nothing.
constexpr int64_t kCardActive = 1;
constexpr int64_t kCardLocal = 0;
// The same value is written out as reg_type=1 in kRegisteredSyncCandidates; the two have to change
// together.
constexpr int64_t kRegistered = 1;
// Only a reservation: a card with more ways makes the vector grow as usual.
constexpr size_t kWayListCapacity = 5;

// IF NOT EXISTS lets createIndexes run again on a database that already has them. The pair
// (contact_id, type) fits the lookup in cardOfContact, card_id the reading and deleting of a
// card's ways, and value the matching by mobile number.
constexpr std::string_view kIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS contact_server_id_index ON contact(server_id)",
    "CREATE INDEX IF NOT EXISTS contact_mark_index ON contact(mark)",
    "CREATE INDEX IF NOT EXISTS contact_card_contact_id_index ON contact_card(contact_id, type)",
    "CREATE INDEX IF NOT EXISTS contact_way_card_id_index ON contact_way(card_id)",
    "CREATE INDEX IF NOT EXISTS contact_way_value_index ON contact_way(value)",
};

// The columns of each table in the order the readers below take them.
const std::string kContactColumns = "id,exchange_time,server_id,ab_person_id,user_id,self_card_id,mark,is_readed,update_time";
// 24 columns, read by position 0 to 23 in getContactCardByResultSet. loadCards also tests position
// 3, the type, directly, so a column inserted before it must be followed up in both places.
const std::string kCardColumns =
    "id,contact_id,alias,type,create_time,firstname,first_synch_time,head_photo_type,is_readed,modify_time,server_id,"
    "sex,sign,source,surname,birthday,user_id,company,position,district,remark,photo_res_id,school,grade";
// The name comes first and the id second here, unlike in the other two lists, so position 0 is not
// the key.
const std::string kWayColumns = "name,id,card_id,contact_type,binding_type,reg_type,server_id,value";

// These strings are built at start-up in the order they are written. Each must stay below the
// pieces it joins, otherwise it would read a string that is not constructed yet.
const std::string kSelectContacts = "select " + kContactColumns + " from contact";
const std::string kSelectCards = "select " + kCardColumns + " from contact_card";
const std::string kSelectWays = "select " + kWayColumns + " from contact_way";

// Sync candidates are read in pages after the last id seen, so contacts without a valid card
// cannot fill every page.
const std::string kSyncCandidates = kSelectContacts + " where mark>? and id>? order by id limit 0,?";
// Narrows the candidates to contacts that have a server id above 0 or at least one way with
// reg_type 1 on one of their cards, whatever the card's type. A deleted contact whose server_id
// was set to -1 therefore no longer passes by its server id.
const std::string kRegisteredSyncCandidates =
    kSelectContacts +
    " where mark>? and id>? and (server_id>0 or id in (select contact_card.contact_id from contact_card,contact_way "
    "where contact_card.id=contact_way.card_id and contact_way.reg_type=1)) order by id limit 0,?";

// The cards, and the ways of the cards, of the contacts whose ids the bound JSON array lists; in id
// order, so that the first card of a type is the one a lookup by contact and type finds.
const std::string kCardsOfContacts =
    kSelectCards + " where contact_id in (select value from json_each(?)) order by id";
// The placeholder takes the same JSON array of contact ids as kCardsOfContacts, not card ids, so
// both queries can be given one string.
const std::string kWaysOfContacts =
    kSelectWays +
    " where card_id in (select id from contact_card where contact_id in (select value from json_each(?))) "
    "order by id";

// The describe overloads build the text for failure reasons. They name only ids, which keeps names
// and contact values of the models out of the message.
std::string describe(const HVModelContact& contact) {
    return "<HVModelContact id=" + HVRowValues::describe(contact.contactID()) +
           " serverID=" + HVRowValues::describe(contact.serverID()) + ">";
}
std::string describe(const HVModelContactCard& card) {
    return "<HVModelContactCard id=" + HVRowValues::describe(card.cardID()) +
           " contactID=" + HVRowValues::describe(card.contactID()) + ">";
}
std::string describe(const HVModelContactWay& way) {
    return "<HVModelContactWay id=" + HVRowValues::describe(way.contactWayID()) +
           " cardID=" + HVRowValues::describe(way.cardID()) + ">";
}
std::string describe(const std::vector<std::string>& mobiles) {
    std::string text = "(";
    // The opening bracket makes the length 1, so a longer text means that an entry is already
    // there and a separator is due: entries 1 and 2 give (1, 2), and an empty list gives ().
    for (const std::string& mobile : mobiles) text += (text.size() > 1 ? ", " : "") + mobile;
    return text + ")";
}
}  // namespace

// Values are bound to the placeholders in argument order, so a statement's column list and its
// argument list must be changed together. The template body is in this source file, so it can be
// instantiated only from here.
template <class... Values>
void HVContacterDatabase::write(const std::string& reason, std::string_view sql, const Values&... values) const {
    HVStoreWrite::statement(dbQueue(), kContacterExceptionName, reason, sql, values...);
}

// Counterpart of write for new rows: it passes on the Number that HVStoreWrite::insert answers
// instead of dropping it.
template <class... Values>
Number HVContacterDatabase::insert(const std::string& reason, std::string_view sql, const Values&... values) const {
    return HVStoreWrite::insert(dbQueue(), kContacterExceptionName, reason, sql, values...);
}

// For changes that need several statements or a read before the write. The callback answers true
// when its steps succeeded; note that deleteContactWithID answers the other way round, so callers
// negate it.
void HVContacterDatabase::writeUnit(const std::string& reason,
                                    const std::function<bool(SQLiteDatabase& db)>& statements) const {
    if (!HVStoreWrite::unit(dbQueue(), statements)) throw NamedException(kContacterExceptionName, reason);
}

// Works on the queue handed in, not on dbQueue(), and runs all statements in a single
// updateDatabase call.
void HVContacterDatabase::createIndexes(HVDatabaseQueue& queue) {
    queue.updateDatabase([](SQLiteDatabase& db) {
        for (std::string_view statement : kIndexStatements) db.executeUpdate(statement);
    });
}

// Expects rows of a query that starts with kContactColumns. It fills the contact's own fields
// only; the cards are left to loadCards.
std::shared_ptr<HVModelContact> HVContacterDatabase::getContactOnlyByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto contact = std::make_shared<HVModelContact>();
    contact->setContactID(number(rows, 0));
    contact->setExchangeTime(number(rows, 1));
    contact->setServerID(number(rows, 2));
    contact->setAbPersonID(number(rows, 3));
    contact->setUserID(number(rows, 4));
    contact->setSelfCardID(number(rows, 5));
    contact->setMark(number(rows, 6));
    contact->setIsReaded(number32(rows, 7));
    contact->setUpdateTime(number(rows, 8));
    return contact;
}

// Expects the order of kCardColumns. The card's list of ways is not part of the row and is not
// filled here.
std::shared_ptr<HVModelContactCard> HVContacterDatabase::getContactCardByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto card = std::make_shared<HVModelContactCard>();
    card->setCardID(number(rows, 0));
    card->setContactID(number(rows, 1));
    card->setAlias(text(rows, 2));
    card->setType(number32(rows, 3));
    card->setCreate_time(number(rows, 4));
    card->setFirstName(text(rows, 5));
    card->setFirstSyncTime(number(rows, 6));
    card->setHeaderPhotoType(number32(rows, 7));
    card->setIsReaded(number32(rows, 8));
    card->setModifyTime(number(rows, 9));
    card->setServerID(number(rows, 10));
    card->setSex(number32(rows, 11));
    card->setSign(text(rows, 12));
    card->setSource(number(rows, 13));
    card->setLastName(text(rows, 14));
    card->setBirthday(numberOrNone(rows, 15));
    card->setUserID(number(rows, 16));
    card->setCompany(text(rows, 17));
    card->setPosition(text(rows, 18));
    card->setDistrict(text(rows, 19));
    card->setRemark(text(rows, 20));
    card->setPhotoResId(text(rows, 21));
    card->setSchool(text(rows, 22));
    card->setGrade(text(rows, 23));
    return card;
}

// Expects the order of kWayColumns.
std::shared_ptr<HVModelContactWay> HVContacterDatabase::getContactWayByResultSet(const SQLiteResultSet& rows) {
    using namespace HVRowValues;
    auto way = std::make_shared<HVModelContactWay>();
    way->setName(text(rows, 0));
    way->setContactWayID(number(rows, 1));
    way->setCardID(number(rows, 2));
    way->setType(number32(rows, 3));
    way->setBindingType(number32(rows, 4));
    way->setRegType(number32(rows, 5));
    way->setServerID(number(rows, 6));
    way->setValue(text(rows, 7));
    return way;
}

// Contacts

std::set<int64_t> HVContacterDatabase::getAbPersonIdSet() const {
    std::set<int64_t> ids;
    queryInDatabase([&](SQLiteDatabase& db) {
        // The condition drops NULL, 0 and the invalid -1. Contacts marked deleted still count,
        // because deletion leaves ab_person_id as it was.
        SQLiteResultSet rows = db.executeQuery("select ab_person_id from contact where ab_person_id > 0");
        while (rows.next()) ids.insert(rows.longForColumn(0));
    });
    return ids;
}

// Takes an open database so that it can run within a caller's queryInDatabase block. Null means
// that the contact has no card of this type.
std::shared_ptr<HVModelContactCard> HVContacterDatabase::cardOfContact(SQLiteDatabase& db, int64_t contactID,
                                                                       int64_t type) {
    static const std::string sql = kSelectCards + " where contact_id = ? and type = ? ";
    SQLiteResultSet rows = db.executeQuery(sql, contactID, type);
    return rows.next() ? getContactCardByResultSet(rows) : nullptr;
}

HVContacterDatabase::WayList HVContacterDatabase::waysOfCard(SQLiteDatabase& db, int64_t cardID) {
    static const std::string sql = kSelectWays + " where card_id=?";
    WayList ways;
    ways.reserve(kWayListCapacity);
    SQLiteResultSet rows = db.executeQuery(sql, cardID);
    while (rows.next()) {
        std::shared_ptr<HVModelContactWay> way = getContactWayByResultSet(rows);
        if (way->cardID()) ways.push_back(std::move(way));
    }
    return ways;
}

// Attaches cards and ways to a whole batch with two queries, however many contacts there are, and
// joins the results in memory. The contacts are changed in place. Each should have an id, since a
// missing one is looked up as 0, and should appear once, because the lists of ways are moved out
// while attaching.
void HVContacterDatabase::loadCards(const ContactList& contacts, SQLiteDatabase& db) {
    if (contacts.empty()) return;
    std::string ids = "[";
    // Builds the JSON array that json_each unpacks: contacts 4 and 9 give [4,9]. The length test
    // works as in describe, adding a comma once something follows the bracket.
    for (const auto& contact : contacts) ids += (ids.size() > 1 ? "," : "") + std::to_string(contact->contactID().value_or(0));
    ids += "]";

    std::map<std::pair<int64_t, int64_t>, std::shared_ptr<HVModelContactCard>> cards;  // by contact and type
    {
        SQLiteResultSet rows = db.executeQuery(kCardsOfContacts, ids);
        while (rows.next()) {
            // Without this test value_or(0) below would file the card under type 0, the local one.
            if (rows.columnIsNull(3)) continue;  // a card without a type is neither
            std::shared_ptr<HVModelContactCard> card = getContactCardByResultSet(rows);
            // emplace keeps an entry that already exists. As the rows come in id order, of two
            // cards with the same contact and type, say ids 7 and 12, card 7 stays and 12 is
            // dropped.
            cards.emplace(std::pair{card->contactID().value_or(0), card->type().value_or(0)}, std::move(card));
        }
    }
    std::unordered_map<int64_t, WayList> ways;
    {
        SQLiteResultSet rows = db.executeQuery(kWaysOfContacts, ids);
        while (rows.next()) {
            std::shared_ptr<HVModelContactWay> way = getContactWayByResultSet(rows);
            if (way->cardID()) ways[*way->cardID()].push_back(std::move(way));
        }
    }
    for (const auto& contact : contacts) {
        for (const int64_t type : {kCardActive, kCardLocal}) {
            const auto found = cards.find({contact->contactID().value_or(0), type});
            std::shared_ptr<HVModelContactCard> card = found == cards.end() ? nullptr : found->second;
            // The index operator creates an empty list for a card that has no ways, so the card
            // gets an empty list and not whatever the model held before.
            if (card && card->cardID()) card->setContactWayList(std::move(ways[*card->cardID()]));
            if (type == kCardActive) {
                // A contact without a card of the type gets null here, which also clears a card
                // set earlier.
                contact->setActivedCard(std::move(card));
            } else {
                contact->setInActivedCard(std::move(card));
            }
        }
    }
}

// Shared by the lookups by server id and by local id; the SQL must have one placeholder and select
// kContactColumns. If several rows match, the first one is taken. The braces end the contact query
// before loadCards starts its own, and loadCards works on the very object that is returned, since
// the list shares the pointer.
std::shared_ptr<HVModelContact> HVContacterDatabase::findWholeContact(const std::string& sql, Number key) const {
    std::shared_ptr<HVModelContact> contact;
    queryInDatabase([&](SQLiteDatabase& db) {
        {
            SQLiteResultSet rows = db.executeQuery(sql, key);
            if (!rows.next()) return;
            contact = getContactOnlyByResultSet(rows);
        }
        loadCards({contact}, db);
    });
    return contact;
}

std::shared_ptr<HVModelContact> HVContacterDatabase::getContactByContactServerId(Number serverID) const {
    // The text is joined once, on the first call, and reused afterwards.
    static const std::string sql = kSelectContacts + " where server_id=?";
    return findWholeContact(sql, serverID);
}

std::shared_ptr<HVModelContact> HVContacterDatabase::getContactByContactId(Number contactID) const {
    static const std::string sql = kSelectContacts + " where id=?";
    return findWholeContact(sql, contactID);
}

// Returns contacts without their cards. In SQL a NULL mark is not unequal to 1 but unknown, so
// rows without a mark are left out together with the deleted ones.
HVContacterDatabase::ContactList HVContacterDatabase::loadRawContactList() const {
    static const std::string sql = kSelectContacts + " where mark!=?";
    ContactList contacts;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(sql, kMarkDeleted);
        while (rows.next()) {
            std::shared_ptr<HVModelContact> contact = getContactOnlyByResultSet(rows);
            if (contact->contactID()) contacts.push_back(std::move(contact));
        }
    });
    return contacts;
}

// Collects up to count valid contacts as sync commands, reading on until there are enough or the
// table is exhausted. With count 2 and candidates 3, 5 and 8, where 5 is not valid, the first page
// is 3 and 5 and yields one command; the next starts after 5, finds only 8 and completes the two.
// A count of 0 or less gives an empty list.
HVContacterDatabase::SyncCommandList HVContacterDatabase::findContactWillSyncListWithCount(int32_t count,
                                                                                         bool isOnlyReguser) const {
    SyncCommandList commands;
    if (count <= 0) return commands;
    const std::string& sql = isOnlyReguser ? kRegisteredSyncCandidates : kSyncCandidates;
    queryInDatabase([&](SQLiteDatabase& db) {
        // The lowest possible value, so that the first page is not cut off at any positive or
        // negative id above it.
        int64_t after = std::numeric_limits<int64_t>::min();
        while (commands.size() < static_cast<size_t>(count)) {
            ContactList page;
            {
                SQLiteResultSet rows = db.executeQuery(sql, kMarkSynchronised, after, count);
                while (rows.next()) page.push_back(getContactOnlyByResultSet(rows));
            }
            // Cards have to be attached before the loop below, which checks and converts the whole
            // contact.
            loadCards(page, db);
            for (const auto& contact : page) {
                if (contact->isValid()) commands.push_back(HVPTModelSyncContactCmd::dbContactToPtSyncCmd(contact));
                if (commands.size() == static_cast<size_t>(count)) break;
            }
            // A page shorter than the limit was the last one. Past this line the page holds count
            // rows, at least one, so back() has an element to return.
            if (page.size() < static_cast<size_t>(count)) break;
            after = page.back()->contactID().value_or(after);
        }
    });
    return commands;
}

// The stored row starts as unread with the current time, whatever the model says about either. The
// model is const and does not receive the new id; the caller has it only from the result.
Number HVContacterDatabase::insertContactInfo(const HVModelContact& contact) const {
    return insert("insertContactInfo: " + describe(contact),
                  "insert into contact (ab_person_id,exchange_time,server_id,self_card_id,user_id,mark,is_readed,"
                  "update_time) values (?,?,?,?,?,?,?,?)",
                  contact.abPersonID(), contact.exchangeTime(), contact.serverID(), contact.selfCardID(),
                  contact.userID(), contact.mark(), 0, CoreUtils::getLongFormatWithNowDate());
}

// Removes a contact with its cards and ways and answers true when something failed. The first two
// statements exclude each other: with person id 12 the row stays, gets mark 1 and server_id -1;
// with NULL, 0 or -1 the row is deleted and the update finds nothing. It runs several statements,
// so callers wrap it in writeUnit.
bool HVContacterDatabase::deleteContactWithID(int64_t contactID, SQLiteDatabase& db) {
    bool failed = false;
    // Any person id not above 0 (none, 0, the phone book's invalid -1) links to no person.
    failed |= !db.executeUpdate("delete from contact where id=? and (ab_person_id is null or ab_person_id <= 0)",
                                contactID);
    // The operator |= does not short-circuit, so the later statements run even after an earlier
    // one failed, and the result still reports the failure.
    failed |= !db.executeUpdate(
        "update contact set mark = ? ,update_time = ?, server_id = -1 where id = ? and ab_person_id>0", kMarkDeleted,
        CoreUtils::getLongFormatWithNowDate(), contactID);
    // Ways go before cards, because the subquery finds them through contact_card; with the cards
    // gone first it would match nothing and the ways would stay behind.
    failed |= !db.executeUpdate(
        "delete from contact_way where card_id in (select id from contact_card where contact_id=?)", contactID);
    failed |= !db.executeUpdate("delete from contact_card where contact_id=?", contactID);
    return failed;
}

// Answers the local id of the deleted contact, or nothing when the server id is absent or unknown;
// an unknown id is not a failure. Only the first matching contact is deleted.
Number HVContacterDatabase::deleteContactWIthServerId(Number serverID) const {
    if (!serverID) return std::nullopt;
    Number found;
    writeUnit("deleteContactWIthServerId: " + std::to_string(*serverID), [&](SQLiteDatabase& db) {
        {
            SQLiteResultSet rows = db.executeQuery("select id from contact where server_id =?", serverID);
            if (rows.next()) found = rows.longForColumn(0);
        }
        // An empty result may mean no match or a failed query, so the error state is checked
        // before the missing row is accepted as success.
        return !db.hadError() && !(found && deleteContactWithID(*found, db));
    });
    return found;
}

void HVContacterDatabase::deleteContactWithID(Number contactID, bool isOnlyMark) const {
    if (!contactID) return;
    const std::string reason =
        "deleteContactWithID: " + std::to_string(*contactID) + ", isOnlyMark:" + (isOnlyMark ? "1" : "0");
    // Marking changes one row and keeps the server id, cards and ways, so the contact can still be
    // found by its server id. A single statement is enough and no unit is needed.
    if (isOnlyMark) {
        write(reason, "update contact set mark = ? ,update_time = ?  where id = ?", kMarkDeleted,
              CoreUtils::getLongFormatWithNowDate(), contactID);
        return;
    }
    writeUnit(reason, [&](SQLiteDatabase& db) { return !deleteContactWithID(*contactID, db); });
}

// Finishes the deletion of contacts that were only marked and have no server id. Those linked to a
// phone book person keep their row, but their server_id becomes -1, so the next run no longer
// finds them.
void HVContacterDatabase::clearContactByDelMarkAndServerNil() const {
    writeUnit("clearContactByDelMarkAndServerNil", [&](SQLiteDatabase& db) {
        // The ids are gathered first and the query is closed before the first deletion, so the
        // table is not changed while it is being read.
        std::vector<int64_t> ids;
        {
            SQLiteResultSet rows = db.executeQuery("select id from contact where server_id is null  and mark=?",
                                                   kMarkDeleted);
            while (rows.next()) ids.push_back(rows.longForColumn(0));
            if (db.hadError()) return false;
        }
        for (const int64_t id : ids) {
            if (deleteContactWithID(id, db)) return false;
        }
        return true;
    });
}

// Leaves ab_person_id and is_readed as stored, and sets update_time to the current time, not to
// the model's value.
void HVContacterDatabase::updateContactInfo(const HVModelContact& contact) const {
    write("updateContactInfo:" + describe(contact),
          "update contact set self_card_id = ?, user_id = ?, exchange_time = ? , server_id = ? , mark = ? "
          ",update_time = ?  where id = ?",
          contact.selfCardID(), contact.userID(), contact.exchangeTime(), contact.serverID(), contact.mark(),
          CoreUtils::getLongFormatWithNowDate(), contact.contactID());
}

// Cards

std::shared_ptr<HVModelContactCard> HVContacterDatabase::getContactCardByContactID(Number contactID,
                                                                                   int64_t type) const {
    // An absent id answers null without a query. The card comes without its ways, which
    // getContactWayByCardID reads separately.
    if (!contactID) return nullptr;
    std::shared_ptr<HVModelContactCard> card;
    queryInDatabase([&](SQLiteDatabase& db) { card = cardOfContact(db, *contactID, type); });
    return card;
}

HVContacterDatabase::CardsByContactID HVContacterDatabase::findAllContactCard() const {
    CardsByContactID cards;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(kSelectCards);
        while (rows.next()) {
            std::shared_ptr<HVModelContactCard> card = getContactCardByResultSet(rows);
            // Read before the call, because the order in which arguments are evaluated is not
            // fixed and the card may already have been moved from. A card without a contact is
            // filed under 0.
            const int64_t contactID = card->contactID().value_or(0);
            cards.setObject(std::move(card), contactID);
        }
    });
    return cards;
}

// Stamps the creation and modification times on the caller's card before storing it, so the model
// changes too and any times set beforehand are lost.
Number HVContacterDatabase::insertContactCard(HVModelContactCard& card) const {
    card.setCreate_time(CoreUtils::getLongFormatWithNowDate());
    card.setModifyTime(CoreUtils::getLongFormatWithNowDate());
    return insert("insertContactCard:" + describe(card),
                  "insert into contact_card (contact_id,alias,type,create_time,firstname,first_synch_time,"
                  "head_photo_type,is_readed,modify_time,server_id,sex,sign,source,surname,birthday,user_id,company,"
                  "position,district,remark,photo_res_id,school,grade) values "
                  "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  card.contactID(), card.alias(), card.type(), card.create_time(), card.firstName(),
                  card.firstSyncTime(), card.headerPhotoType(), card.isReaded(), card.modifyTime(), card.serverID(),
                  card.sex(), card.sign(), card.source(), card.lastName(), card.birthday(), card.userID(),
                  card.company(), card.position(), card.district(), card.remark(), card.photoResId(), card.school(),
                  card.grade());
}

// Removes the card row only; its ways have to be deleted separately, for instance by
// deleteContactWayWithCardID.
void HVContacterDatabase::deleteContactCardWithID(Number cardID) const {
    write("deleteContactCardWithID:" + HVRowValues::describe(cardID), "delete from contact_card where id=?", cardID);
}

void HVContacterDatabase::deleteContactCardWithContactID(Number contactID) const {
    write("deleteContactCardWithContactID:" + HVRowValues::describe(contactID),
          "delete from contact_card where contact_id=?", contactID);
}

// Unlike the insert, this does not write user_id and takes modify_time from the card, so a caller
// who wants a new time must set it first.
void HVContacterDatabase::updateContactCard(const HVModelContactCard& card) const {
    write("updateContactCard:" + describe(card),
          "update contact_card set contact_id=?,alias=?,type=?,create_time=?,firstname=?,first_synch_time=?,"
          "head_photo_type=?,is_readed=?,modify_time=?,server_id=?,sex=?,sign=?,source=?,surname=?,birthday=?,"
          "company=?,position=?,district=?,remark=?,photo_res_id=?,school=?,grade=? where id=?",
          card.contactID(), card.alias(), card.type(), card.create_time(), card.firstName(), card.firstSyncTime(),
          card.headerPhotoType(), card.isReaded(), card.modifyTime(), card.serverID(), card.sex(), card.sign(),
          card.source(), card.lastName(), card.birthday(), card.company(), card.position(), card.district(),
          card.remark(), card.photoResId(), card.school(), card.grade(), card.cardID());
}

// Contact ways

std::optional<HVContacterDatabase::WayList> HVContacterDatabase::getContactWayByCardID(Number cardID) const {
    // Keeps two cases apart: no value when there is no card id to ask for, and an empty list when
    // the card has no ways.
    if (!cardID) return std::nullopt;
    WayList ways;
    queryInDatabase([&](SQLiteDatabase& db) { ways = waysOfCard(db, *cardID); });
    return ways;
}

HVContacterDatabase::WaysByCardID HVContacterDatabase::findAllContactWay() const {
    WaysByCardID ways;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(kSelectWays);
        while (rows.next()) {
            std::shared_ptr<HVModelContactWay> way = getContactWayByResultSet(rows);
            // Copied out before the move for the same reason as in findAllContactCard; here a way
            // without a card is skipped and not filed under 0.
            const Number cardID = way->cardID();
            if (cardID) ways.setObject(std::move(way), *cardID);
        }
    });
    return ways;
}

Number HVContacterDatabase::insertContactWay(HVModelContactWay& way) const {
    // Absent types become 0 in the caller's model as well as in the row, so that the columns hold
    // a number and not NULL.
    if (!way.bindingType()) way.setBindingType(0);
    if (!way.regType()) way.setRegType(0);
    return insert("insertContactWay:" + describe(way),
                  "insert into contact_way (card_id,contact_type, binding_type,reg_type, name, server_id,value) "
                  "values (?,?,?,?,?,?,?)",
                  way.cardID(), way.type(), way.bindingType(), way.regType(), way.name(), way.serverID(), way.value());
}

void HVContacterDatabase::deleteContactWayWithCardID(Number cardID) const {
    // Reported like every other write: the callers insert the card's ways anew next, and a
    // deletion that failed unnoticed would leave every way twice.
    write("deleteContactWayWithCardID:" + HVRowValues::describe(cardID), "delete from contact_way where card_id=?",
          cardID);
}

void HVContacterDatabase::deleteContactWayWithID(Number contactWayID) const {
    write("deleteContactWayWithID:" + HVRowValues::describe(contactWayID), "delete from contact_way where id=?",
          contactWayID);
}

// Does not write card_id: a way stays with the card it was inserted for. Absent types are not
// replaced by 0 here, unlike in insertContactWay.
void HVContacterDatabase::updateContactWay(const HVModelContactWay& way) const {
    write("updateContactWay:" + describe(way),
          "update contact_way set contact_type = ? , binding_type = ? , name = ? , server_id = ? , value = ?,"
          "reg_type=? where id = ?",
          way.type(), way.bindingType(), way.name(), way.serverID(), way.value(), way.regType(), way.contactWayID());
}

// Flags every way whose value equals one of the numbers exactly; a differently formatted number
// does not match. It only sets the flag and does not reset ways missing from the list. The first
// failed update ends the loop and fails the whole unit, while an empty list runs no update and
// counts as success.
void HVContacterDatabase::updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles) const {
    writeUnit("updateContactWayRegTagWithMobileArray:" + describe(mobiles), [&](SQLiteDatabase& db) {
        for (const std::string& mobile : mobiles) {
            if (!db.executeUpdate("update contact_way set reg_type=? where value=?", kRegistered, mobile)) return false;
        }
        return true;
    });
}

}  // namespace quenta
