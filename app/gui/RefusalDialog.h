#pragma once
// The question after the machine scope refused the writes: try again as
// administrator, configure for this user only, or nothing. A task dialog with
// command links, the administrator one with the elevation shield.

#include "ConfigureFlow.h"

#include <string>

enum class RefusalWay { administrator, thisUser, nothing, unavailable };

// `outcome` says what was and was not written; `offer` whether "this user
// only" is a way, and what it would leave running. Task-modal like the other
// boxes: every window of this thread is disabled while it is up.
RefusalWay askRefusalWay(const std::wstring& outcome, const RefusalOffer& offer);

// The "this user only" link's text: its note names the machine java that
// would still run.
std::wstring thisUserLinkText(const RefusalOffer& offer);
