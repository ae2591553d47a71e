#pragma once
// The one place that holds the version: the window title, the executable's
// version resource, CMake's project version and scripts/release all read it.
#define ZOVREL_VERSION_MAJOR 0
#define ZOVREL_VERSION_MINOR 2
#define ZOVREL_VERSION_PATCH 0

#define ZOVREL_VERSION_STRINGIZE(text) #text
#define ZOVREL_VERSION_JOIN(major, minor, patch) ZOVREL_VERSION_STRINGIZE(major.minor.patch)
#define ZOVREL_VERSION_TEXT ZOVREL_VERSION_JOIN(ZOVREL_VERSION_MAJOR, ZOVREL_VERSION_MINOR, ZOVREL_VERSION_PATCH)
