/*
 * Reads and writes contacts as a three-level tree: contact, its cards, and each card's ways. A
 * full read loads the three levels separately and joins them in memory by contact id and card id.
 * Writes go from the top down, because each child record carries the id that storing its parent
 * returned. Inserting and updating open no transaction here, so the caller must hold one for the
 * steps to stand or fall together.
 */
#include "Core/Business/HVContacterDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
using Card = std::shared_ptr<HVModelContactCard>;

HVContacterDatabase contacterStore() { return HVDatabaseManager::getInstance()->getContacterDatabase(); }

// Inserts the card's ways under its id, giving each its new id.
void insertWays(const HVContacterDatabase& contacts, HVModelContactCard& card) {
    // The card must already carry its stored id, since every way takes it as its link. Empty
    // entries are skipped, and the new ids are written into the caller's own way objects.
    for (const auto& way : card.contactWayList()) {
        if (!way) continue;
        way->setCardID(card.cardID());
        way->setContactWayID(contacts.insertContactWay(*way));
    }
}

// Type and contact id are set before the card is stored, as the record is written from the card
// itself. The id this returns must be in place before the ways follow.
void insertCard(const HVContacterDatabase& contacts, HVModelContactCard& card, int64_t type, const Number& contactId) {
    card.setType(type);
    card.setContactID(contactId);
    card.setCardID(contacts.insertContactCard(card));
    insertWays(contacts, card);
}

// Stores the record's card of the type over the stored one, or an empty card when it has none.
void replaceCard(const HVContacterDatabase& contacts, Card card, int64_t type, const Number& contactId,
                 const Card& stored) {
    // An empty card stands in for a missing one, so the old content is cleared too. With stored
    // card 7 holding two ways and no card in the record, card 7 is overwritten with empty values,
    // both ways go, and none are added.
    if (!card) card = std::make_shared<HVModelContactCard>();
    if (!stored) {
        insertCard(contacts, *card, type, contactId);
        return;
    }
    card->setType(type);
    card->setContactID(contactId);
    // Taking over the stored id makes the update hit the existing card and lets the deletion below
    // find its old ways.
    card->setCardID(stored->cardID());
    contacts.updateContactCard(*card);
    // Old ways go before the new ones come: both sets hang on the same card id, so deleting
    // afterwards would remove the new ways as well.
    contacts.deleteContactWayWithCardID(card->cardID());
    insertWays(contacts, *card);
}
}  // namespace

HVContacterDataManager::Contact HVContacterDataManager::getContactByContactId(const Number& contactId) const {
    return contacterStore().getContactByContactId(contactId);
}

HVContacterDataManager::Contact HVContacterDataManager::getContactByContactServerId(const Number& serverId) const {
    return contacterStore().getContactByContactServerId(serverId);
}

HVContacterDataManager::Contacts HVContacterDataManager::getAllContact() const {
    const auto contacts = contacterStore();
    const auto cards = contacts.findAllContactCard();
    const auto ways = contacts.findAllContactWay();
    Contacts result;
    for (const auto& contact : contacts.loadRawContactList()) {
        // A contact without an id or without any card is left out of the result.
        const auto* contactCards = contact->contactID() ? cards.objectForKey(*contact->contactID()) : nullptr;
        if (!contactCards) continue;
        for (const auto& card : *contactCards) {
            if (!card->cardID()) continue;
            if (const auto* cardWays = ways.objectForKey(*card->cardID())) card->setContactWayList(*cardWays);
            // Should a contact have several cards of one type, the last one in the list is kept.
            if (card->type() == kLocalCard) contact->setInActivedCard(card);
            if (card->type() == kServerCard) contact->setActivedCard(card);
        }
        result.push_back(contact);
    }
    return result;
}

std::set<int64_t> HVContacterDataManager::getAbPersonIdSet() const { return contacterStore().getAbPersonIdSet(); }

HVContacterDatabase::SyncCommandList HVContacterDataManager::findContactWillSyncListWithCount(int32_t count,
                                                                                             bool isOnlyReguser) const {
    return contacterStore().findContactWillSyncListWithCount(count, isOnlyReguser);
}

Number HVContacterDataManager::insertContact(HVModelContact& contact) const {
    // Checked before the first write, so a refused contact leaves nothing stored and its objects
    // unchanged.
    if (!contact.isValid()) return std::nullopt;
    const auto contacts = contacterStore();
    // The new id is set on the contact first, because both cards below are linked through it.
    contact.setContactID(contacts.insertContactInfo(contact));
    if (const auto& local = contact.inActivedCard()) insertCard(contacts, *local, kLocalCard, contact.contactID());
    if (const auto& server = contact.activedCard()) insertCard(contacts, *server, kServerCard, contact.contactID());
    return contact.contactID();
}

void HVContacterDataManager::updateContact(const HVModelContact& record, const Contact& stored) const {
    const auto contacts = contacterStore();
    // The record must already carry the id of the contact to overwrite. The stored contact only
    // supplies the ids of its cards; without it, both cards are inserted as new.
    contacts.updateContactInfo(record);
    replaceCard(contacts, record.activedCard(), kServerCard, record.contactID(),
                stored ? stored->activedCard() : nullptr);
    replaceCard(contacts, record.inActivedCard(), kLocalCard, record.contactID(),
                stored ? stored->inActivedCard() : nullptr);
}

void HVContacterDataManager::deleteContactWithID(const Number& contactId, bool isOnlyMark) const {
    contacterStore().deleteContactWithID(contactId, isOnlyMark);
}

Number HVContacterDataManager::deleteContactWithServerId(const Number& serverId) const {
    return contacterStore().deleteContactWIthServerId(serverId);
}

void HVContacterDataManager::updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles) const {
    HVDatabaseManager::getInstance()->inTransaction([&] { contacterStore().updateContactWayRegTagWithMobileArray(mobiles); });
}

bool HVContacterDataManager::clearContactByDelMarkAndServerNil() const {
    return HVBuzTransaction::run([] { contacterStore().clearContactByDelMarkAndServerNil(); });
}

}  // namespace quenta
