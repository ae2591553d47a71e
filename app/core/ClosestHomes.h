#pragma once
// The Java homes discovery found that come closest to a folder that is no
// home: a typo or a folder one level off shares its beginning with the home
// the user meant, so the warning can name it.

#include "JdkDiscovery.h"

#include <string>
#include <vector>

// At most `limit` JDK folders, the longest beginning shared with `folder`
// (ignoring case) first; among equals, discovery's order (newest first).
// JREs are no help, and homes in a user's profile are no choice for the
// machine scope: both are left out.
std::vector<std::wstring> closestJdkFolders(const std::wstring& folder, const std::vector<JavaHome>& homes,
                                            size_t limit);
