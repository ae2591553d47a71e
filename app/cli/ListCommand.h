#pragma once
// --list: every JDK and JRE found, one line each, newest first.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "JdkDiscovery.h"
#include "JsonOutput.h"

#include <vector>

struct ListedHomes {
    std::vector<JavaHome> homes;
};

ListedHomes listJavaHomes();

void writeText(CommandOutput& output, const ListedHomes& listed);

// --json: a home's columns as an object ("version", "vendor", "arch",
// "kind", "perUser", "folder", "javaHome"; null for an unknown value).
void writeJson(JsonWriter& json, const JavaHome& home);

int runList(const CommandLineOptions& options);
