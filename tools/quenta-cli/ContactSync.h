#pragma once

#include "Platform/Foundation/Clock.h"

namespace quenta::cli {

// Runs one contact synchronisation, as the contact screens start it (the phone book imported,
// then the exchange with the service), until it has ended or the deadline has passed.
void synchroniseContacts(TimePoint deadline);
// Prints "contacts <count>": the contacts the store holds, deleted ones left out.
void printContacts();

}  // namespace quenta::cli
