#pragma once
// Everything a configuration decides before its first write, as a function of
// what the machine holds: the values each variable will get, whether PATH
// can be written at all, and whether it would grow too long.

#include "Configuration.h"
#include "NewProcessEnvironment.h"
#include "SystemAccess.h"

#include <string>

// What the plan needs to know of the machine, read in one go.
struct EnvironmentSnapshot {
    bool shellAvailable = true;
    // The scope's three variables as stored.
    StoredVariable javaHome;
    StoredVariable jreHome;
    StoredVariable path;
    // The scope's PATH as the shell object reads it, and how that read went:
    // writing PATH without it would lose PATH.
    HRESULT pathRead = S_OK;
    std::wstring pathValue;
    // Both environment keys and the base variables: the PATH a new console
    // would get, and what the PATH entries name.
    EnvironmentSources sources;
    // A JDK 8 or older: the folder holds jre\bin\java.exe.
    bool folderHasJre = false;
};

// Whether a folder, as a new console names it, holds a program cmd would run
// for "java". A plain function: std::function costs a kilobyte of code.
using JavaProgramProbe = bool (*)(const std::wstring& folder, const NewProcessEnvironment& console);

EnvironmentSnapshot readEnvironmentSnapshot(const ConfigurationRequest& request, SystemAccess& system);

// Decides without touching the machine; `holdsJava` is asked only for Java first.
ConfigurationPlan planConfiguration(const ConfigurationRequest& request, const EnvironmentSnapshot& snapshot,
                                    JavaProgramProbe holdsJava);

// The two together, with the file system answering for `holdsJava`.
ConfigurationPlan planJavaEnvironment(const ConfigurationRequest& request, SystemAccess& system = liveSystem());

// The sources as they will stand once the outcome's planned values are
// written; a variable that will not be written (it has a cause) keeps its own.
EnvironmentSources withPlannedValues(EnvironmentSources sources, const ConfigurationOutcome& outcome,
                                     EnvironmentScope scope);

// JRE_HOME: "%JAVA_HOME%\jre" for a JDK 8 or older, which has jre\bin\java.exe;
// "%JAVA_HOME%" for a JDK 9 and later, which is its own runtime. Both stay
// references, so they follow later changes of JAVA_HOME.
std::wstring jreHomeValueFor(bool folderHasJre);
std::wstring jreHomeValueFor(const std::wstring& folder);
