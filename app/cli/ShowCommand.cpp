#include "ShowCommand.h"

#include "CliTexts.h"
#include "CommandCommon.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "ScopeConversation.h"
#include "Texts.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

bool shellObjectCanBeCreated()
{
    const ThreadComInitialisation com(ThreadComInitialisation::Balance::onExit);
    AutomationObject shell;
    return SUCCEEDED(AutomationObject::create(L"WScript.Shell", shell));
}

// Why the registry gave no text for the value: ERROR_FILE_NOT_FOUND when it
// (or its key) is absent; anything else means it is there but unreadable.
LONG storedTextStatus(EnvironmentScope scope, const wchar_t* name)
{
    const bool machine = scope == EnvironmentScope::machine;
    DWORD bytes = 0;
    return RegGetValueW(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                        machine ? machineEnvironmentKey : userEnvironmentKey, name,
                        RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr, &bytes);
}

// An absent value reads as not present; one the registry refuses, or holds
// in a type that is no text, leaves the scope incomplete.
StoredVariable readShownVariable(EnvironmentScope scope, const wchar_t* name, bool& complete)
{
    StoredVariable value = readStoredVariable(scope, name);
    if (!value.present && storedTextStatus(scope, name) != ERROR_FILE_NOT_FOUND) complete = false;
    return value;
}

ShownScope readShownScope(EnvironmentScope scope)
{
    ShownScope shown;
    shown.javaHome = readShownVariable(scope, L"JAVA_HOME", shown.complete);
    shown.jreHome = readShownVariable(scope, L"JRE_HOME", shown.complete);
    shown.path = readShownVariable(scope, L"PATH", shown.complete);
    return shown;
}

std::wstring valueText(const StoredVariable& value)
{
    return value.present && !value.data.empty() ? value.data : std::wstring(strings::notSet);
}

void writeVariable(CommandOutput& output, const wchar_t* scope, const wchar_t* name, const StoredVariable& value)
{
    output.writeLine(filledIn(filledIn(filledIn(strings::lineShowVariable, L"{scope}", scope), L"{name}", name),
                              L"{value}", valueText(value)));
}

// PATH one entry a line, empty entries left out.
void writePathEntries(CommandOutput& output, const std::wstring& path)
{
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find(L';', start), path.size());
        if (end > start) output.writeLine(L"  " + path.substr(start, end - start));
        start = end + 1;
    }
}

void writeScope(CommandOutput& output, const ShownScope& shown, const wchar_t* scope)
{
    writeVariable(output, scope, L"JAVA_HOME", shown.javaHome);
    writeVariable(output, scope, L"JRE_HOME", shown.jreHome);
    output.writeLine(filledIn(strings::lineShowPath, L"{scope}", scope));
    if (shown.path.present) writePathEntries(output, shown.path.data);
}

}  // namespace

ShownEnvironment readShownEnvironment()
{
    ShownEnvironment shown;
    shown.machine = readShownScope(EnvironmentScope::machine);
    shown.user = readShownScope(EnvironmentScope::user);
    shown.verdict = checkNewConsoleJava();
    shown.shellAvailable = shellObjectCanBeCreated();
    return shown;
}

void writeText(CommandOutput& output, const ShownEnvironment& shown)
{
    writeScope(output, shown.machine, strings::lineShowScopeMachine);
    writeScope(output, shown.user, strings::lineShowScopeUser);
    output.writeLine(describeConsoleVerdict(shown.verdict));
    if (!shown.shellAvailable) output.writeLine(strings::causeShellUnavailable);
    if (!shown.machine.complete || !shown.user.complete) output.writeLine(strings::lineShowIncomplete);
}

int exitCodeOf(const ShownEnvironment& shown)
{
    if (!shown.shellAvailable) return exitcode::shellUnavailable;
    if (!shown.machine.complete || !shown.user.complete) return exitcode::partlyWritten;
    return exitcode::allWritten;
}

int runShow()
{
    CommandOutput output(false);
    const ShownEnvironment shown = readShownEnvironment();
    writeText(output, shown);
    return finished(output, exitCodeOf(shown));
}
