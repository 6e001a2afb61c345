#pragma once

#include "tools/local-service/AccountDesk.h"
#include "tools/local-service/ActivityDesk.h"
#include "tools/local-service/CommentDesk.h"
#include "tools/local-service/ConferenceDesk.h"
#include "tools/local-service/ContactDesk.h"
#include "tools/local-service/DocumentDesk.h"
#include "tools/local-service/FavoriteDesk.h"
#include "tools/local-service/FavoriteSources.h"
#include "tools/local-service/GroupArchiveDesk.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/GroupMembershipDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/MessageDesk.h"
#include "tools/local-service/MicroblogDesk.h"
#include "tools/local-service/OrganisationDesk.h"
#include "tools/local-service/RegistrationDesk.h"
#include "tools/local-service/ResourceDesk.h"
#include "tools/local-service/SessionDesk.h"
#include "tools/local-service/SysMessageDesk.h"

namespace quenta::service {

// Every business desk of the service over its sessions and resources, as the program runs them.
// Two commands are shared: a sent message (5101) that is a microblog post (message type 3) goes to
// the microblog desk, any other to the message desk; a history query (5104) for posts (type 3)
// goes to the microblog desk, any other to the group archive. The archive keeps every message sent
// into a group, and a favorite keeps what its account saw of the message or post it names. Exported
// favorites become a document of the account, its file in the resource store.
class ServiceDesks {
public:
    ServiceDesks(LocalService& service, SessionDesk& sessions, ResourceDesk& resources);

    GroupDesk groups;
    ActivityDesk activities;
    CommentDesk comments;
    MicroblogDesk microblogs;

private:
    // The microblog desk's handlers of the shared commands, taken right after it was made: the
    // message desk and the archive, made later, take the commands over.
    CommandHandler microblogSend_;
    CommandHandler microblogHistory_;

public:
    FavoriteDesk favorites;
    DocumentDesk documents;
    ConferenceDesk conferences;
    SysMessageDesk sysMessages;
    MessageDesk messages;
    OrganisationDesk organisations;
    GroupArchiveDesk archive;
    AccountDesk accounts;
    RegistrationDesk registrations;
    ContactDesk contacts;
    GroupMembershipDesk membership;

private:
    FavoriteSources favoriteSources_;
    uint64_t exports_ = 0;  // on the service's run loop
};

}  // namespace quenta::service
