// Texts with quotes, percent signs, underscores, NUL bytes or invalid UTF-8 in any field of any
// store are stored and read back byte for byte, are found by the look-ups that take them, and
// change no statement.

#include "Core/DB/DAO-NEW/HVAudioConferenceDatabase.h"
#include "Core/DB/DAO-NEW/HVMediaLibraryDatabase.h"
#include "Core/DB/DAO-NEW/HVMessageGroupDatabase.h"
#include "Core/DB/DAO-NEW/HVMsgGroupMemberDatabase.h"
#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"
#include "Core/DB/DAO-NEW/HVPersonalMessageDatabase.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

class StoreBadInputTest : public test::StoreTest {
protected:
    // Counts tables, indexes and triggers. A text such as "'); drop table message; --" that ran as
    // SQL would change the number, so each test compares it before and after its writes.
    int64_t schemaObjects() { return integer("select count(*) from sqlite_master"); }
};

// Puts the same text into five fields at once. msgID stays unset, and the ids given by the caller
// tell the messages apart.
HVModelMessage hostileMessage(const std::string& text, int64_t groupId, int64_t serverId) {
    HVModelMessage message;
    message.groupID = groupId;
    message.serverID = serverId;
    message.date = 1000;
    message.address = message.msgText = message.attachResID = message.attachmentName = message.mimeType = text;
    return message;
}

void expectMessageTexts(const std::shared_ptr<HVModelMessage>& stored, const std::string& text) {
    // Stops this function before a null pointer is used, but the calling test goes on with its
    // next line.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->address, text);
    EXPECT_EQ(stored->msgText, text);
    EXPECT_EQ(stored->attachResID, text);
    EXPECT_EQ(stored->attachmentName, text);
    EXPECT_EQ(stored->mimeType, text);
}

TEST_F(StoreBadInputTest, MessagesAndMediaKeepEveryTextExactly) {
    const int64_t objects = schemaObjects();
    // The three stores share one queue and so one file, which means that a text stored by one
    // could harm the tables of the others.
    HVMsgGroupMessageDatabase groupMessages(queue);
    HVPersonalMessageDatabase personalMessages(queue);
    HVMediaLibraryDatabase media(queue);
    int64_t id = 0;
    for (const std::string& text : test::hostileTexts()) {
        SCOPED_TRACE(text);
        // A fresh id for each text gives it a group of its own, so the look-ups by group below
        // meet just the row of this round.
        ++id;
        HVModelMessage group = hostileMessage(text, id, id);
        groupMessages.insertMessage(group);
        // The helper did not set msgID, so this look-up relies on insertMessage having filled it
        // in on the object passed to it.
        expectMessageTexts(groupMessages.getMessageById(group.msgID), text);
        // at(0) throws on an empty page, where an index would read past the end.
        expectMessageTexts(groupMessages.getMoreLocalMessages(0, id).at(0), text);

        HVModelMessage personal = hostileMessage(text, 0, id);
        personalMessages.insertMessage(personal);
        // Here the text is also the search key: the message's address decides its conversation,
        // and the history is asked for by the same text. Finding exactly one message shows that a
        // text such as "100%_done\%" did not match the other rows as a pattern.
        const auto history = personalMessages.getHistory(0, text);
        ASSERT_EQ(history.size(), 1u);
        expectMessageTexts(history[0], text);
        EXPECT_EQ(history[0]->dialogId, text);
        // The text is a map key too, and at() throws if it came back changed by even one byte.
        EXPECT_EQ(personalMessages.loadPersonalMsgDict().at(text)->unReadCount, 0);

        HVModelMessage item = hostileMessage(text, id, id);
        // Besides filling the fields, the text is passed to the store as a separate argument and
        // used again for the look-up below.
        media.addMedia(item, text);
        const auto page = media.getMoreLocalMedia(id, 0, text);
        ASSERT_EQ(page.size(), 1u);
        expectMessageTexts(page[0], text);
    }
    const auto count = static_cast<int64_t>(test::hostileTexts().size());
    // One row for each text in each table, so no text was dropped and none replaced the row of
    // another.
    EXPECT_EQ(integer("select count(*) from message"), count);
    EXPECT_EQ(integer("select count(*) from message_personal"), count);
    EXPECT_EQ(integer("select count(*) from media"), count);
    EXPECT_EQ(schemaObjects(), objects);
}

TEST_F(StoreBadInputTest, GroupsMembersAndConferencesKeepEveryTextExactly) {
    const int64_t objects = schemaObjects();
    HVMessageGroupDatabase groups(queue);
    HVMsgGroupMemberDatabase members(queue);
    std::string loginMobile;
    // The store gets a function and not a fixed number, so assigning loginMobile later changes
    // whose conferences count as its own. The string is captured by reference and is declared
    // first so that it outlives the store.
    HVAudioConferenceDatabase conferences(queue, [&] { return loginMobile; });
    int64_t id = 0;
    for (const std::string& text : test::hostileTexts()) {
        SCOPED_TRACE(text);
        ++id;
        HVModelMessageGroup group;
        group.msgGroupID = id;
        group.converDialogID = group.converGroupHeaderResourceID = group.converGroupRemarkName = text;
        group.converGroupCreatorLoginName = group.converGroupCreatorName = group.payAccount = group.sign = text;
        group.setConverGroupName(text);
        groups.addMessageGroup(group);
        // Searches by the text itself. The id check below shows that the row found is the one of
        // this round and not one stored for another text.
        const auto storedGroup = groups.findMsgGroupWithConverDialogID(text);
        ASSERT_TRUE(storedGroup);
        EXPECT_EQ(storedGroup->msgGroupID, id);
        for (const Text& field : {storedGroup->converGroupHeaderResourceID, storedGroup->converGroupRemarkName,
                                  storedGroup->converGroupCreatorLoginName, storedGroup->converGroupCreatorName,
                                  storedGroup->payAccount, storedGroup->sign}) {
            EXPECT_EQ(field, text);
        }
        EXPECT_EQ(storedGroup->converGroupName(), text);

        HVModelMessageGroupMember member;
        member.setGroupID(id);
        member.setLoginName(text);
        member.setName(text);
        // These setters share one signature, which the braced list needs because auto must deduce
        // a single pointer type. The remaining setters are called directly.
        for (auto set : {&HVModelMessageGroupMember::setAddress, &HVModelMessageGroupMember::setSign,
                         &HVModelMessageGroupMember::setCompany, &HVModelMessageGroupMember::setPosition,
                         &HVModelMessageGroupMember::setFax, &HVModelMessageGroupMember::setEmail,
                         &HVModelMessageGroupMember::setTelephone, &HVModelMessageGroupMember::setRoleCode}) {
            (member.*set)(text);
        }
        member.setHeaderResID(text);
        member.setInvitedUrl(text);
        member.setTitle(text);
        members.addMember(member);
        // The text is used as the mobile number, together with the id of this round's group.
        const auto storedMember = members.getMemberByMobile(text, id);
        ASSERT_TRUE(storedMember);
        for (const Text& field : {storedMember->loginName(), storedMember->name(), storedMember->address(),
                                  storedMember->sign(), storedMember->company(), storedMember->position(),
                                  storedMember->fax(), storedMember->email(), storedMember->telephone(),
                                  storedMember->roleCode(), storedMember->headerResID(), storedMember->invitedUrl(),
                                  storedMember->title()}) {
            EXPECT_EQ(field, text);
        }

        HVModelAudioConference conference;
        conference.conId = id;
        conference.conNo = conference.title = conference.payAccount = conference.creatorLoginName = text;
        conference.memberPassword = conference.moderatorPassword = conference.accessNumber = text;
        conference.memberDTMF = conference.moderatorDTMF = text;
        conferences.updateConference(conference);
        // Makes the creator of this round's conference the signed-in user. The conferences of
        // earlier rounds have other creators, so the list must hold exactly one.
        loginMobile = text;
        const auto own = conferences.getSelfConferenceListByLastConId(std::nullopt, 24);
        ASSERT_EQ(own.size(), 1u);
        for (const Text& field : {own[0]->conNo, own[0]->title, own[0]->payAccount, own[0]->creatorLoginName,
                                  own[0]->memberPassword, own[0]->moderatorPassword, own[0]->accessNumber,
                                  own[0]->memberDTMF, own[0]->moderatorDTMF}) {
            EXPECT_EQ(field, text);
        }
        HVModelAudioConferenceMember participant;
        participant.setMemberId(id);
        participant.setConId(id);
        participant.setConfNo(text);
        participant.setName(text);
        // The phone number equals loginMobile, and the look-up below is given just the conference
        // id, so the store has to take the number from its login source to find this participant.
        participant.setPhoneNumber(text);
        conferences.updateConferenceMember(participant);
        const auto self = conferences.getSelfConferenceMemberByConId(id);
        ASSERT_TRUE(self);
        EXPECT_EQ(self->confNo(), text);
        EXPECT_EQ(self->name(), text);
        HVModelAudioConferenceRecord record;
        record.recId = id;
        record.conNo = record.name = record.phoneNumber = text;
        conferences.updateConferenceRecord(record);
        // Records are looked up by number, so here the text is stored and read back but not
        // searched for.
        const auto storedRecord = conferences.getConferenceRecordById(id);
        EXPECT_EQ(storedRecord->conNo, text);
        EXPECT_EQ(storedRecord->name, text);
        EXPECT_EQ(storedRecord->phoneNumber, text);
    }
    // One group for each text: none was lost, and none was merged with another.
    EXPECT_EQ(groups.loadRawMessageGroupList().size(), test::hostileTexts().size());
    EXPECT_EQ(schemaObjects(), objects);
}

}  // namespace
}  // namespace quenta
