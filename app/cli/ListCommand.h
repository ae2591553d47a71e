#pragma once
// --list: every JDK and JRE found, one line each, newest first.

#include "CommandOutput.h"
#include "JdkDiscovery.h"

#include <vector>

struct ListedHomes {
    std::vector<JavaHome> homes;
};

ListedHomes listJavaHomes();

void writeText(CommandOutput& output, const ListedHomes& listed);

int runList();
