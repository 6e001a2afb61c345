#pragma once

#include "Platform/Foundation/Clock.h"
#include "tools/quenta-cli/CliSession.h"
#include "tools/quenta-cli/SyncSteps.h"

namespace quenta::cli {

// Runs one contact synchronisation, as the contact screens start it (the phone book imported,
// then the exchange with the service), until it has ended, the deadline has passed, a stop is
// requested or the session's service is lost for good; answers how it ended.
StepEnd synchroniseContacts(TimePoint deadline, const CliSession& session);
// Prints "contacts <count>": the contacts the store holds, deleted ones left out.
void printContacts();

}  // namespace quenta::cli
