#pragma once

#include <memory>

#include "Core/DB/DAO-NEW/HVDataBase.h"
#include "Core/Model/HVModelMySelfCard.h"

namespace quenta {

// The signed-in user's own business card: one row of myself_card (the first a plain query
// returns) and its contact ways in myself_card_way. `mark` 2 means changed here and still to be
// sent to the service; a card read from the store carries no mark, so saving it back marks the
// row in step. Ways of binding type 1 are kept by every save. A failed write throws
// NamedException("HVMyselfCardDatabase exception").
class HVMyselfCardDatabase : public HVDataBase {
public:
    using WayList = HVModelContactCard::WayList;

    using HVDataBase::HVDataBase;

    static std::shared_ptr<HVModelContactWay> getMySelfCardWayByResultSet(const SQLiteResultSet& rows);
    // The card of the row with every stored way (read on the same queue).
    std::shared_ptr<HVModelMySelfCard> getMySelfCardByResultSet(const SQLiteResultSet& rows) const;

    // Every stored way, whatever its card id.
    WayList findAllCardWays() const;
    std::shared_ptr<HVModelMySelfCard> findMySelfCard() const;
    // The stored card when it has changes to send (mark above 0).
    std::shared_ptr<HVModelMySelfCard> findMySelfCardWillSync() const;

    // Deletes every way but those of binding type 1.
    void deleteAllCardWays() const;
    // Inserts the card row with its mark (no head photo); answers the new row's id.
    Number insertMySelfCard(const HVModelMySelfCard& card) const;
    // Writes the card's fields and mark over the row of its id; user id and head photo stay.
    void updateMySelfCardInner(const HVModelMySelfCard& card) const;
    // Inserts the way under the card id; a missing registration or binding type becomes 0 on the
    // way itself.
    void insertCardWay(HVModelContactWay& way, Number cardID) const;

    // Saves the card as one unit. The first save inserts it with all its ways and sets its
    // `cardID`. A later save keeps the stored card, server and user ids (copied into the card),
    // writes the card's other fields and mark, keeps the stored ways of binding type 1 and
    // replaces the others by the card's ways of binding type absent or 0. A failure leaves the
    // store as it was and throws the failing step's exception.
    void saveMySelfCard(HVModelMySelfCard& card) const;
    // Marks the card changed (mark 2) and saves it.
    void updateMySelfCard(HVModelMySelfCard& card) const;
    // Sets only the head photo; the mark stays.
    void updateMySelfCardPhoto(const Text& headerPhotoResID, Number cardID) const;
    // Sets the signature and marks the card changed.
    void updateSign(const Text& sign, Number cardID) const;

private:
    std::shared_ptr<HVModelMySelfCard> findFirstCard(const char* sql) const;
    // The steps of a save, on the write connection; each throws its own exception.
    void saveSteps(HVModelMySelfCard& card) const;
};

}  // namespace quenta
