// Any reply or push body read by every reader class: the first byte chooses the reader, the rest is
// the body text of a received frame. Messages read it as the client reads a frame (parse(), then
// parseBody()); records read the body the frame yields. Nothing may crash, throw, hang or read out
// of bounds, and a record read from a body packs again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelActivityOption.h"
#include "Core/Model/HVModelActivityRecord.h"
#include "Core/Model/HVModelAdInfo.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelAudioConferenceRecord.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelContactWay.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrgModifyStatus.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Core/Model/HVModelSimpleSmsSendStatus.h"
#include "Core/Model/HVModelSmsSendStatus.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Model/HVModelURLContent.h"
#include "Core/Model/HVModelURLContentItem.h"
#include "Core/Protocol/HVPTModelCard.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/HVPTModelClientOnlineInfo.h"
#include "Core/Protocol/HVPTModelContact.h"
#include "Core/Protocol/HVPTModelContactInfo.h"
#include "Core/Protocol/HVPTModelContactOnlineStatus.h"
#include "Core/Protocol/HVPTModelContactUpdateMark.h"
#include "Core/Protocol/HVPTModelContactWay.h"
#include "Core/Protocol/HVPTModelConversationGroup.h"
#include "Core/Protocol/HVPTModelConversationGroupMember.h"
#include "Core/Protocol/HVPTModelConversationInvitedMember.h"
#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/HVPTModelGroup.h"
#include "Core/Protocol/HVPTModelNamedResInfo.h"
#include "Core/Protocol/HVPTModelPhotoInfo.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"
#include "Core/Protocol/HVPTModelServerInfo.h"
#include "Core/Protocol/HVPTModelSyncContactCmd.h"
#include "Core/Protocol/HVPTModelSyncConversationGroupCmd.h"
#include "Core/Protocol/HVPTModelSyncGroupCmd.h"
#include "Core/Protocol/HVPTModelSyncMyCardCmd.h"
#include "Core/Protocol/HVPTModelSyncPhotoInfoCmd.h"
#include "Core/Protocol/HVPTModelSyncUserMsgCmd.h"
#include "Core/Protocol/HVPTModelSysMessage.h"
#include "Core/Protocol/HVPTModelUpdatePackageInfo.h"
#include "Core/Protocol/HVPTModelUserMessage.h"
#include "Core/Protocol/ProtocolAddWelcomeMessage.h"
#include "Core/Protocol/ProtocolApplyOrg.h"
#include "Core/Protocol/ProtocolAudioConControl.h"
#include "Core/Protocol/ProtocolAudioConMemberControl.h"
#include "Core/Protocol/ProtocolAuthByOrgAccount.h"
#include "Core/Protocol/ProtocolBatchCreateOrgMember.h"
#include "Core/Protocol/ProtocolBindSession.h"
#include "Core/Protocol/ProtocolConversationDismiss.h"
#include "Core/Protocol/ProtocolConversationGroupAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupCreate.h"
#include "Core/Protocol/ProtocolConversationGroupExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyAddMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyCreate.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyMemberExit.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupNotifyUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupRemoveMember.h"
#include "Core/Protocol/ProtocolConversationGroupUpdate.h"
#include "Core/Protocol/ProtocolConversationGroupUpdateData.h"
#include "Core/Protocol/ProtocolConversationModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyDismiss.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMember.h"
#include "Core/Protocol/ProtocolConversationNotifyModifyQunMembers.h"
#include "Core/Protocol/ProtocolConversationQueryData.h"
#include "Core/Protocol/ProtocolConversationQueryNewMsg.h"
#include "Core/Protocol/ProtocolConversationQueryPreMsg.h"
#include "Core/Protocol/ProtocolConversationSetQunManager.h"
#include "Core/Protocol/ProtocolCountQunMessageByDialogId.h"
#include "Core/Protocol/ProtocolCountQunMessageByLoginName.h"
#include "Core/Protocol/ProtocolCreateActivity.h"
#include "Core/Protocol/ProtocolCreateAudioConference.h"
#include "Core/Protocol/ProtocolCreateComment.h"
#include "Core/Protocol/ProtocolCreateDocument.h"
#include "Core/Protocol/ProtocolCreateFavorite.h"
#include "Core/Protocol/ProtocolCreateOrModifyOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrgStruct.h"
#include "Core/Protocol/ProtocolCreateSurvey.h"
#include "Core/Protocol/ProtocolDeleteDocument.h"
#include "Core/Protocol/ProtocolDeleteMessageSession.h"
#include "Core/Protocol/ProtocolDeleteOrgMember.h"
#include "Core/Protocol/ProtocolDeleteQunDocuments.h"
#include "Core/Protocol/ProtocolDeleteQunMessages.h"
#include "Core/Protocol/ProtocolDeleteStruct.h"
#include "Core/Protocol/ProtocolDismissOrg.h"
#include "Core/Protocol/ProtocolEndActivity.h"
#include "Core/Protocol/ProtocolExchangeByLocation.h"
#include "Core/Protocol/ProtocolExchangeCardInvite.h"
#include "Core/Protocol/ProtocolExchangeCardReply.h"
#include "Core/Protocol/ProtocolExportFavorite.h"
#include "Core/Protocol/ProtocolExportSurvey.h"
#include "Core/Protocol/ProtocolGetRandom.h"
#include "Core/Protocol/ProtocolGetResource.h"
#include "Core/Protocol/ProtocolGetSysMessage.h"
#include "Core/Protocol/ProtocolGetTransServers.h"
#include "Core/Protocol/ProtocolInviteAudioConMember.h"
#include "Core/Protocol/ProtocolIsMobileRegistered.h"
#include "Core/Protocol/ProtocolJoinActivity.h"
#include "Core/Protocol/ProtocolJoinSurvey.h"
#include "Core/Protocol/ProtocolLogin.h"
#include "Core/Protocol/ProtocolLoginWithToken.h"
#include "Core/Protocol/ProtocolLogout.h"
#include "Core/Protocol/ProtocolMaintainContactMobiles.h"
#include "Core/Protocol/ProtocolMarkContactsBeenRead.h"
#include "Core/Protocol/ProtocolModifyOrg.h"
#include "Core/Protocol/ProtocolModifyOrgData.h"
#include "Core/Protocol/ProtocolModifyOrgPassword.h"
#include "Core/Protocol/ProtocolModifyPassword.h"
#include "Core/Protocol/ProtocolModifyStruct.h"
#include "Core/Protocol/ProtocolModifySurveyResultType.h"
#include "Core/Protocol/ProtocolModifyUserMessageBeenRead.h"
#include "Core/Protocol/ProtocolNotifyAudioConEvent.h"
#include "Core/Protocol/ProtocolNotifyAudioConMemberEvent.h"
#include "Core/Protocol/ProtocolNotifyBatchSync.h"
#include "Core/Protocol/ProtocolNotifyContactUpdateMarks.h"
#include "Core/Protocol/ProtocolNotifyExchangeByLocationResult.h"
#include "Core/Protocol/ProtocolNotifyInstantMessage.h"
#include "Core/Protocol/ProtocolNotifyInstantMessages.h"
#include "Core/Protocol/ProtocolNotifyOnlineStatus.h"
#include "Core/Protocol/ProtocolNotifyRegisterStatus.h"
#include "Core/Protocol/ProtocolNotifySetContactSynchFlag.h"
#include "Core/Protocol/ProtocolNotifySysMessage.h"
#include "Core/Protocol/ProtocolNotifyUserMessageBeenRead.h"
#include "Core/Protocol/ProtocolPostResource.h"
#include "Core/Protocol/ProtocolQueryActivity.h"
#include "Core/Protocol/ProtocolQueryAdInfos.h"
#include "Core/Protocol/ProtocolQueryAudioConById.h"
#include "Core/Protocol/ProtocolQueryAudioConList.h"
#include "Core/Protocol/ProtocolQueryAudioConRecord.h"
#include "Core/Protocol/ProtocolQueryCard.h"
#include "Core/Protocol/ProtocolQueryMobilesRegistered.h"
#include "Core/Protocol/ProtocolQueryMyPrivilegeOrg.h"
#include "Core/Protocol/ProtocolQueryNewActivity.h"
#include "Core/Protocol/ProtocolQueryNewComment.h"
#include "Core/Protocol/ProtocolQueryNewFavorite.h"
#include "Core/Protocol/ProtocolQueryNewSysMessages.h"
#include "Core/Protocol/ProtocolQueryNoCLientMembers.h"
#include "Core/Protocol/ProtocolQueryOrgData.h"
#include "Core/Protocol/ProtocolQueryOrgEntity.h"
#include "Core/Protocol/ProtocolQueryOrgEntityByOrgLoginName.h"
#include "Core/Protocol/ProtocolQueryOrgMember.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Core/Protocol/ProtocolQueryOrgStruct.h"
#include "Core/Protocol/ProtocolQueryPreAudioCons.h"
#include "Core/Protocol/ProtocolQueryPreComment.h"
#include "Core/Protocol/ProtocolQueryPreDocuments.h"
#include "Core/Protocol/ProtocolQueryPreFavorite.h"
#include "Core/Protocol/ProtocolQueryPreQunMessageByLoginName.h"
#include "Core/Protocol/ProtocolQueryPreSysMessages.h"
#include "Core/Protocol/ProtocolQuerySmsSendStatus.h"
#include "Core/Protocol/ProtocolQuerySurvey.h"
#include "Core/Protocol/ProtocolQueryUnJoinedActivityIds.h"
#include "Core/Protocol/ProtocolQueryUpdatePackage.h"
#include "Core/Protocol/ProtocolQueryUserData.h"
#include "Core/Protocol/ProtocolQueryWelcomeMessageList.h"
#include "Core/Protocol/ProtocolReconnect.h"
#include "Core/Protocol/ProtocolRegisterWithCheckCode.h"
#include "Core/Protocol/ProtocolRemindActivity.h"
#include "Core/Protocol/ProtocolRemoveFavorite.h"
#include "Core/Protocol/ProtocolRemoveWelcomeMessage.h"
#include "Core/Protocol/ProtocolResetPasswordWithCheckCode.h"
#include "Core/Protocol/ProtocolSaveToMyDocuments.h"
#include "Core/Protocol/ProtocolSendCheckCodeSMS.h"
#include "Core/Protocol/ProtocolSendContactCard.h"
#include "Core/Protocol/ProtocolSendInstantMessage.h"
#include "Core/Protocol/ProtocolSendSelfCard.h"
#include "Core/Protocol/ProtocolSubmitFeedback.h"
#include "Core/Protocol/ProtocolSyncContact.h"
#include "Core/Protocol/ProtocolSyncConversationGroup.h"
#include "Core/Protocol/ProtocolSyncGroup.h"
#include "Core/Protocol/ProtocolSyncPhotoInfo.h"
#include "Core/Protocol/ProtocolSyncSelfCard.h"
#include "Core/Protocol/ProtocolSyncUserMessage.h"
#include "Core/Protocol/ProtocolUpdateDeviceToken.h"
#include "Core/Protocol/ProtocolUpdateUserData.h"
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"
#include "Core/Protocol/QueryResourceInfo.h"
#include "Core/Network/PackageHeader.h"
#include "Core/Network/ProtocolBase.h"

namespace {

using quenta::Bytes;

// A plain (not compressed) frame of the current version whose body block holds `body`.
Bytes frameWithBody(const uint8_t* body, size_t size) {
    // The header is filled with zero bytes and takes nothing from the input, so the fuzzer spends
    // its bytes on the body text and not on header fields. Its length comes from
    // PackageHeader::kSize, so the body block starts right behind the header even if that constant
    // changes.
    Bytes frame(quenta::PackageHeader::kSize, 0);
    // Writes the body length as four bytes, highest first, before the body. A body of 300 bytes
    // (0x12C) gives 00 00 01 2C: shifts 24 and 16 leave 0, shift 8 leaves 1, and shift 0 leaves
    // 0x12C, which the cast cuts to 2C. The cast keeps only the low eight bits of each shifted
    // value, so the four bytes together carry the low 32 bits of the size.
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<uint8_t>(size >> shift));
    // The bytes go in as they are, with no terminator and no check that they are UTF-8 or JSON,
    // because coping with bad text is the readers' job. With size 0 nothing is added, and the
    // frame is the header and four zero length bytes.
    frame.insert(frame.end(), body, body + size);
    // The result holds kSize + 4 + size bytes. The length written always comes from the bytes
    // appended, so this target does not explore a length that disagrees with its body;
    // FrameDecoderFuzzer, which passes raw input to parse(), is the place for that.
    return frame;
}

// Reader for classes that are packets themselves: the message parses the whole frame, header
// included, where readRecord() first lets a ProtocolBase take the frame apart. Message must be
// default-constructible and have a parse() that accepts the frame. Every instantiation has the
// same signature, which lets it stand in the kReaders table.
template <class Message>
void readMessage(Bytes frame) {
    // A new message for each input, so no field read from an earlier input can hide or cause a
    // failure in this one.
    Message message;
    // The frame is a by-value parameter and is not used again, so its buffer is handed over
    // without a copy. Nothing is caught here: an exception that leaves parse() ends the process,
    // and the fuzzer reports it as a finding. The parsed message is then dropped, so its
    // destructor is exercised too.
    message.parse(std::move(frame));
}

// The step shared by readRecord() and readURLContent(): one JSON value is read into a new record,
// which is then packed if its class can be. It takes JSON and not a frame, so it cannot be a table
// entry by itself and needs a caller that unwraps the frame.
template <class Record>
void readIntoRecord(const nlohmann::json& body) {
    // Built afresh for each value, so a field absent from the JSON keeps the default of the class
    // and not something left by the value before it.
    Record record;
    // The value is passed on with no check of its shape: nothing here makes sure that it is an
    // object, or that its fields are present and of the expected type. A record class that assumes
    // either is what this call is meant to catch.
    record.parseJsonData(body);
    // Decided at compile time for each class: where packJsonData() does not exist the branch is
    // discarded, so records that are only ever read still compile. The packed JSON is also turned
    // into text, since some errors show only then. The replace handler matters: strings from the
    // input may hold invalid UTF-8, for which dump() throws by default, and that would be reported
    // as a failure of the record. The text itself is dropped; it is not compared with the body.
    if constexpr (requires { record.packJsonData(); }) {
        (void)record.packJsonData().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

// Adapter from a frame to a record class: the frame is parsed as a plain packet and its body
// handed to readIntoRecord(). The record thus sees JSON that has come through the client's own
// frame parsing, not JSON parsed separately by the fuzzer.
template <class Record>
void readRecord(Bytes frame) {
    // The base class is enough, because only the body is wanted. The packet must stay alive until
    // the record has been read, since the record is given a reference to the packet's body and not
    // a copy.
    quenta::ProtocolBase packet;
    // No result is looked at here; whether the frame gave a body is asked of body() afterwards.
    packet.parse(std::move(frame));
    // body() must be tested before it is dereferenced. Input from which the packet made no body
    // ends here quietly, which is a normal outcome and not a failure.
    if (packet.body()) readIntoRecord<Record>(*packet.body());
}

// A link preview is read from a list: each value of the body is offered as one.
void readURLContent(Bytes frame) {
    // Same unwrapping as in readRecord(), but the body is then walked instead of being read as one
    // record. The packet has to outlive the loop, which goes through the body in place.
    quenta::ProtocolBase packet;
    // The frame is moved in, as its bytes are not needed once the packet has them.
    packet.parse(std::move(frame));
    // Without this test the loop below would dereference an absent body.
    if (!packet.body()) return;
    // Iterating a JSON value depends on its kind. An array gives its elements and an object its
    // member values, so [7, {}] and {"a": 7, "b": {}} both offer 7 and then {}. A lone number or
    // string gives itself once, and null or an empty container gives nothing. The record must
    // therefore cope with values that are not objects, and each one gets a new record.
    for (const auto& value : *packet.body()) readIntoRecord<quenta::HVModelURLContent>(value);
}

// A system message also reads the card its parameter carries.
void readSysMessage(Bytes frame) {
    // This reader is written out instead of using RECORD(HVModelSysMessage) because the generic
    // path drops its record before anything more can be asked of it, and here a getter has to run
    // on the filled message.
    quenta::ProtocolBase packet;
    // Ownership of the buffer passes to the packet, which supplies the body used below.
    packet.parse(std::move(frame));
    // A frame without a body leaves no message to fill, so the card is not asked for either.
    if (!packet.body()) return;
    // Declared here, outside any helper, so that it is still there for the getter after parsing.
    quenta::HVModelSysMessage message;
    // This must come before getContactCard(), which would otherwise work on an empty message and
    // leave the input untested. The card is discarded; only the reading of it counts.
    message.parseJsonData(*packet.body());
    (void)message.getContactCard();
}

using Reader = void (*)(Bytes frame);

// Makes a table entry from a bare class name: MESSAGE(ProtocolLogin) becomes
// &readMessage<quenta::ProtocolLogin>, which also instantiates the template for that class. The
// macro adds the namespace, so names in the table are written without it. Both macros are
// undefined after the table.
#define MESSAGE(Class) &readMessage<quenta::Class>
// The same for classes filled from a body and not from a frame. Choosing the wrong macro normally
// fails to compile, since readMessage() needs a parse() and readRecord() a parseJsonData().
// Classes that need more than this get their own function in the table, as readSysMessage and
// readURLContent do.
#define RECORD(Class) &readRecord<quenta::Class>

// Every reply and push class, every wire model and every record read from JSON.
constexpr Reader kReaders[] = {
    MESSAGE(ProtocolAddWelcomeMessage),
    MESSAGE(ProtocolApplyOrg),
    MESSAGE(ProtocolAudioConControl),
    MESSAGE(ProtocolAudioConMemberControl),
    MESSAGE(ProtocolAuthByOrgAccount),
    MESSAGE(ProtocolBatchCreateOrgMember),
    MESSAGE(ProtocolBindSession),
    MESSAGE(ProtocolConversationDismiss),
    MESSAGE(ProtocolConversationGroupAddMember),
    MESSAGE(ProtocolConversationGroupCreate),
    MESSAGE(ProtocolConversationGroupExit),
    MESSAGE(ProtocolConversationGroupNotifyAddMember),
    MESSAGE(ProtocolConversationGroupNotifyCreate),
    MESSAGE(ProtocolConversationGroupNotifyMemberExit),
    MESSAGE(ProtocolConversationGroupNotifyRemoveMember),
    MESSAGE(ProtocolConversationGroupNotifyUpdate),
    MESSAGE(ProtocolConversationGroupRemoveMember),
    MESSAGE(ProtocolConversationGroupUpdate),
    MESSAGE(ProtocolConversationGroupUpdateData),
    MESSAGE(ProtocolConversationModifyQunMember),
    MESSAGE(ProtocolConversationNotifyDismiss),
    MESSAGE(ProtocolConversationNotifyModifyQunMember),
    MESSAGE(ProtocolConversationNotifyModifyQunMembers),
    MESSAGE(ProtocolConversationQueryData),
    MESSAGE(ProtocolConversationQueryNewMsg),
    MESSAGE(ProtocolConversationQueryPreMsg),
    MESSAGE(ProtocolConversationSetQunManager),
    MESSAGE(ProtocolCountQunMessageByDialogId),
    MESSAGE(ProtocolCountQunMessageByLoginName),
    MESSAGE(ProtocolCreateActivity),
    MESSAGE(ProtocolCreateAudioConference),
    MESSAGE(ProtocolCreateComment),
    MESSAGE(ProtocolCreateDocument),
    MESSAGE(ProtocolCreateFavorite),
    MESSAGE(ProtocolCreateOrModifyOrgMember),
    MESSAGE(ProtocolCreateOrgStruct),
    MESSAGE(ProtocolCreateSurvey),
    MESSAGE(ProtocolDeleteDocument),
    MESSAGE(ProtocolDeleteMessageSession),
    MESSAGE(ProtocolDeleteOrgMember),
    MESSAGE(ProtocolDeleteQunDocuments),
    MESSAGE(ProtocolDeleteQunMessages),
    MESSAGE(ProtocolDeleteStruct),
    MESSAGE(ProtocolDismissOrg),
    MESSAGE(ProtocolEndActivity),
    MESSAGE(ProtocolExchangeByLocation),
    MESSAGE(ProtocolExchangeCardInvite),
    MESSAGE(ProtocolExchangeCardReply),
    MESSAGE(ProtocolExportFavorite),
    MESSAGE(ProtocolExportSurvey),
    MESSAGE(ProtocolGetRandom),
    MESSAGE(ProtocolGetResource),
    MESSAGE(ProtocolGetSysMessage),
    MESSAGE(ProtocolGetTransServers),
    MESSAGE(ProtocolInviteAudioConMember),
    MESSAGE(ProtocolIsMobileRegistered),
    MESSAGE(ProtocolJoinActivity),
    MESSAGE(ProtocolJoinSurvey),
    MESSAGE(ProtocolLogin),
    MESSAGE(ProtocolLoginWithToken),
    MESSAGE(ProtocolLogout),
    MESSAGE(ProtocolMaintainContactMobiles),
    MESSAGE(ProtocolMarkContactsBeenRead),
    MESSAGE(ProtocolModifyOrg),
    MESSAGE(ProtocolModifyOrgData),
    MESSAGE(ProtocolModifyOrgPassword),
    MESSAGE(ProtocolModifyPassword),
    MESSAGE(ProtocolModifyStruct),
    MESSAGE(ProtocolModifySurveyResultType),
    MESSAGE(ProtocolModifyUserMessageBeenRead),
    MESSAGE(ProtocolNotifyAudioConEvent),
    MESSAGE(ProtocolNotifyAudioConMemberEvent),
    MESSAGE(ProtocolNotifyBatchSync),
    MESSAGE(ProtocolNotifyContactUpdateMarks),
    MESSAGE(ProtocolNotifyExchangeByLocationResult),
    MESSAGE(ProtocolNotifyInstantMessage),
    MESSAGE(ProtocolNotifyInstantMessages),
    MESSAGE(ProtocolNotifyOnlineStatus),
    MESSAGE(ProtocolNotifyRegisterStatus),
    MESSAGE(ProtocolNotifySetContactSynchFlag),
    MESSAGE(ProtocolNotifySysMessage),
    MESSAGE(ProtocolNotifyUserMessageBeenRead),
    MESSAGE(ProtocolPostResource),
    MESSAGE(ProtocolQueryActivity),
    MESSAGE(ProtocolQueryAdInfos),
    MESSAGE(ProtocolQueryAudioConById),
    MESSAGE(ProtocolQueryAudioConList),
    MESSAGE(ProtocolQueryAudioConRecord),
    MESSAGE(ProtocolQueryCard),
    MESSAGE(ProtocolQueryMobilesRegistered),
    MESSAGE(ProtocolQueryMyPrivilegeOrg),
    MESSAGE(ProtocolQueryNewActivity),
    MESSAGE(ProtocolQueryNewComment),
    MESSAGE(ProtocolQueryNewFavorite),
    MESSAGE(ProtocolQueryNewSysMessages),
    MESSAGE(ProtocolQueryNoCLientMembers),
    MESSAGE(ProtocolQueryOrgData),
    MESSAGE(ProtocolQueryOrgEntity),
    MESSAGE(ProtocolQueryOrgEntityByOrgLoginName),
    MESSAGE(ProtocolQueryOrgMember),
    MESSAGE(ProtocolQueryOrgModifiedStatus),
    MESSAGE(ProtocolQueryOrgStruct),
    MESSAGE(ProtocolQueryPreAudioCons),
    MESSAGE(ProtocolQueryPreComment),
    MESSAGE(ProtocolQueryPreDocuments),
    MESSAGE(ProtocolQueryPreFavorite),
    MESSAGE(ProtocolQueryPreQunMessageByLoginName),
    MESSAGE(ProtocolQueryPreSysMessages),
    MESSAGE(ProtocolQuerySmsSendStatus),
    MESSAGE(ProtocolQuerySurvey),
    MESSAGE(ProtocolQueryUnJoinedActivityIds),
    MESSAGE(ProtocolQueryUpdatePackage),
    MESSAGE(ProtocolQueryUserData),
    MESSAGE(ProtocolQueryWelcomeMessageList),
    MESSAGE(ProtocolReconnect),
    MESSAGE(ProtocolRegisterWithCheckCode),
    MESSAGE(ProtocolRemindActivity),
    MESSAGE(ProtocolRemoveFavorite),
    MESSAGE(ProtocolRemoveWelcomeMessage),
    MESSAGE(ProtocolResetPasswordWithCheckCode),
    MESSAGE(ProtocolSaveToMyDocuments),
    MESSAGE(ProtocolSendCheckCodeSMS),
    MESSAGE(ProtocolSendContactCard),
    MESSAGE(ProtocolSendInstantMessage),
    MESSAGE(ProtocolSendSelfCard),
    MESSAGE(ProtocolSubmitFeedback),
    MESSAGE(ProtocolSyncContact),
    MESSAGE(ProtocolSyncConversationGroup),
    MESSAGE(ProtocolSyncGroup),
    MESSAGE(ProtocolSyncPhotoInfo),
    MESSAGE(ProtocolSyncSelfCard),
    MESSAGE(ProtocolSyncUserMessage),
    MESSAGE(ProtocolUpdateDeviceToken),
    MESSAGE(ProtocolUpdateUserData),
    MESSAGE(ProtocolVerifyMyOrgPermission),
    MESSAGE(QueryResourceInfo),
    RECORD(HVPTModelCard),
    RECORD(HVPTModelClientInfo),
    RECORD(HVPTModelClientOnlineInfo),
    RECORD(HVPTModelContact),
    RECORD(HVPTModelContactInfo),
    RECORD(HVPTModelContactOnlineStatus),
    RECORD(HVPTModelContactUpdateMark),
    RECORD(HVPTModelContactWay),
    RECORD(HVPTModelConversationGroup),
    RECORD(HVPTModelConversationGroupMember),
    RECORD(HVPTModelConversationInvitedMember),
    RECORD(HVPTModelDataItem),
    RECORD(HVPTModelGroup),
    RECORD(HVPTModelNamedResInfo),
    RECORD(HVPTModelPhotoInfo),
    RECORD(HVPTModelResourceInfo),
    RECORD(HVPTModelServerInfo),
    RECORD(HVPTModelSyncContactCmd),
    RECORD(HVPTModelSyncConversationGroupCmd),
    RECORD(HVPTModelSyncGroupCmd),
    RECORD(HVPTModelSyncMyCardCmd),
    RECORD(HVPTModelSyncPhotoInfoCmd),
    RECORD(HVPTModelSyncUserMsgCmd),
    RECORD(HVPTModelSysMessage),
    RECORD(HVPTModelUpdatePackageInfo),
    RECORD(HVPTModelUserMessage),
    RECORD(HVModelActivity),
    RECORD(HVModelActivityOption),
    RECORD(HVModelActivityRecord),
    RECORD(HVModelAdInfo),
    RECORD(HVModelAudioConference),
    RECORD(HVModelAudioConferenceMember),
    RECORD(HVModelAudioConferenceRecord),
    RECORD(HVModelComment),
    RECORD(HVModelContact),
    RECORD(HVModelContactCard),
    RECORD(HVModelContactWay),
    RECORD(HVModelDocument),
    RECORD(HVModelFavorite),
    RECORD(HVModelMessage),
    RECORD(HVModelMessageGroup),
    RECORD(HVModelMessageGroupMember),
    RECORD(HVModelOrgAdmin),
    RECORD(HVModelOrgModifyStatus),
    RECORD(HVModelOrganizaion),
    RECORD(HVModelOrganizationMember),
    RECORD(HVModelOrganizationStruct),
    RECORD(HVModelSimpleSmsSendStatus),
    RECORD(HVModelSmsSendStatus),
    RECORD(HVModelSurvey),
    &readSysMessage,
    &readURLContent,
    RECORD(HVModelURLContentItem),
};

#undef MESSAGE
#undef RECORD

// Taken from the array, so a new entry is counted without further change. It is 189 with the
// present table: positions 0 to 135 are the messages and 136 to 188 the records. Position is what
// a saved input refers to, so adding an entry in the middle makes stored inputs reach other
// readers, and any change of the count moves those whose first byte wraps around.
constexpr size_t kReaderCount = std::size(kReaders);
// A byte has the values 0 to 255, so 256 readers are the most it can reach; a 257th, at position
// 256, would never be run and nothing would show it. The build stops instead, and the choice would
// then need a second byte.
static_assert(kReaderCount <= 256, "one byte chooses the reader");

}  // namespace

// One input makes one call of one reader. The function keeps no state of its own between calls, so
// a failing input can be replayed alone. For example, the bytes 00 7B 7D run the first reader, for
// ProtocolAddWelcomeMessage, on a frame of length 2 whose body is {}.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no byte to choose a reader with, and size - 1 below would wrap around to
    // the largest size_t.
    if (size == 0) return 0;
    // The remainder keeps the position inside the table: byte 136 picks HVPTModelCard, and 200
    // gives 200 % 189 = 11, ProtocolConversationGroupNotifyAddMember. Bytes 189 to 255 reach
    // positions 0 to 66 a second time, so those readers are chosen somewhat more often. With a
    // one-byte input, data + 1 points just past the end, which is allowed because the size passed
    // is 0 and nothing is read. The frame is a copy, so the reader may keep or change it.
    kReaders[data[0] % kReaderCount](frameWithBody(data + 1, size - 1));
    // Zero is returned whether or not the body could be read, since rejecting bad input is correct
    // behaviour. Failures reach the fuzzer as a crash, an uncaught exception, a timeout or a
    // sanitizer report, not through this value.
    return 0;
}
