#pragma once
// --show: the machine and user JAVA_HOME, JRE_HOME and PATH as the registry
// stores them (unexpanded, in UTF-16, so a PATH entry in any script prints as
// it is), and which java.exe a newly opened console would run. The window's
// error texts send users here, so it must show exactly what is stored.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "ConsoleCheck.h"
#include "StoredEnvironment.h"

struct ShownScope {
    StoredVariable javaHome;
    StoredVariable jreHome;
    StoredVariable path;
    // False when a value could not be read for any reason but its absence:
    // what is shown of the scope may then be incomplete.
    bool complete = true;
};

struct ShownEnvironment {
    ShownScope machine;
    ShownScope user;
    ConsoleJavaVerdict verdict;
    // The shell object that every write goes through; without it the tool
    // can show, but not change, the environment.
    bool shellAvailable = true;
};

ShownEnvironment readShownEnvironment();

void writeText(CommandOutput& output, const ShownEnvironment& shown);

// 3 without the shell object, 4 when a scope could not be read whole, else 0.
int exitCodeOf(const ShownEnvironment& shown);

int runShow(const CommandLineOptions& options);
