/*
 * Reads JAVA_HOME, JRE_HOME and PATH as stored for the machine and for the user, along with the
 * verdict on which java a new console runs and whether the shell is available. It reports all of
 * this as text lines or as a JSON document. Each scope carries a complete flag that any failed
 * read or non-text value clears. The exit code ranks an unavailable shell above an incomplete
 * scope and is the same for both output forms.
 */
#include "ShowCommand.h"

#include "CommandCommon.h"
#include "ExitCodes.h"
#include "JsonOutput.h"
#include "Messages.h"
#include "PathEntries.h"
#include "SystemAccess.h"
#include "Texts.h"

#include <string>

namespace {

// A value the registry refuses to give, or holds in a type that is no
// text, leaves the scope incomplete; the type is shown all the same.
StoredVariable readShownVariable(SystemAccess& system, EnvironmentScope scope, const wchar_t* name, bool& complete)
{
    StoredVariable value;
    // A failed read only clears the flag; the value is still returned and shown.
    if (FAILED(system.readValue(environmentKey(scope), name, value))) complete = false;
    if (value.present && !isStringType(value.type)) complete = false;
    return value;
}

ShownScope readShownScope(SystemAccess& system, EnvironmentScope scope)
{
    ShownScope shown;
    // All three reads share shown.complete, so one bad variable marks the whole scope incomplete.
    shown.javaHome = readShownVariable(system, scope, L"JAVA_HOME", shown.complete);
    shown.jreHome = readShownVariable(system, scope, L"JRE_HOME", shown.complete);
    shown.path = readShownVariable(system, scope, L"PATH", shown.complete);
    return shown;
}

std::wstring valueText(const StoredVariable& value)
{
    // A value that is not text shows its registry type name in place of its data.
    if (value.present && !isStringType(value.type)) {
        return filledIn(text(IDS_LINE_SHOW_OTHER_TYPE), L"{type}", registryTypeName(value.type));
    }
    // An absent value and an empty one both show as not set.
    return value.present && !value.data.empty() ? value.data : text(IDS_NOT_SET);
}

void writeVariable(CommandOutput& output, const wchar_t* name, const StoredVariable& value)
{
    output.writeLine(filledIn(filledIn(text(IDS_LINE_SHOW_VARIABLE), L"{name}", name), L"{value}", valueText(value)));
}

// PATH one entry a line, empty entries left out.
void writePathEntries(CommandOutput& output, const std::wstring& path)
{
    for (const std::wstring& entry : splitPathEntries(path)) {
        // Each entry is indented by two spaces under the PATH heading line.
        if (!entry.empty()) output.writeLine(L"  " + entry);
    }
}

// In the lines a configuration writes: the scope, then each variable. A PATH
// that is a string gets its entries one a line below it.
void writeScope(CommandOutput& output, const ShownScope& shown, EnvironmentScope scope)
{
    output.writeLine(scopeLine(scope));
    writeVariable(output, L"JAVA_HOME", shown.javaHome);
    writeVariable(output, L"JRE_HOME", shown.jreHome);
    // Only a present, non-empty string PATH is split into entries; any other PATH falls back to
    // the single variable line, which shows not set or the type name.
    const bool entries = shown.path.present && isStringType(shown.path.type) && !shown.path.data.empty();
    if (!entries) {
        writeVariable(output, L"PATH", shown.path);
        return;
    }
    output.writeLine(text(IDS_LINE_SHOW_PATH));
    writePathEntries(output, shown.path.data);
}

// {"JAVA_HOME": ..., "JRE_HOME": ..., "PATH": ..., "complete": ...}.
void writeJsonScope(JsonWriter& json, const char* key, const ShownScope& shown)
{
    writeKey(json, key);
    json.StartObject();
    writeKey(json, "JAVA_HOME");
    writeStored(json, shown.javaHome);
    writeKey(json, "JRE_HOME");
    writeStored(json, shown.jreHome);
    writeKey(json, "PATH");
    writeStored(json, shown.path);
    writeKey(json, "complete");
    json.Bool(shown.complete);
    json.EndObject();
}

void writeJson(JsonWriter& json, const ShownEnvironment& shown)
{
    writeJsonScope(json, "machine", shown.machine);
    writeJsonScope(json, "user", shown.user);
    writeKey(json, "verdict");
    writeVerdict(json, shown.verdict);
    writeKey(json, "shellAvailable");
    json.Bool(shown.shellAvailable);
}

}  // namespace

ShownEnvironment readShownEnvironment()
{
    ShownEnvironment shown;
    SystemAccess& system = liveSystem();
    shown.machine = readShownScope(system, EnvironmentScope::machine);
    shown.user = readShownScope(system, EnvironmentScope::user);
    shown.verdict = checkNewConsoleJava();
    shown.shellAvailable = system.shellAvailable();
    return shown;
}

void writeText(CommandOutput& output, const ShownEnvironment& shown)
{
    writeScope(output, shown.machine, EnvironmentScope::machine);
    writeScope(output, shown.user, EnvironmentScope::user);
    output.writeLine(describeConsoleVerdict(shown.verdict));
    if (!shown.shellAvailable) output.writeLine(text(IDS_CAUSE_SHELL_UNAVAILABLE));
    // One line covers both scopes, whichever of them is incomplete.
    if (!shown.machine.complete || !shown.user.complete) output.writeLine(text(IDS_LINE_SHOW_INCOMPLETE));
}

int exitCodeOf(const ShownEnvironment& shown)
{
    // An unavailable shell wins over an incomplete scope, so both together still give
    // shellUnavailable.
    if (!shown.shellAvailable) return exitcode::shellUnavailable;
    if (!shown.machine.complete || !shown.user.complete) return exitcode::partlyWritten;
    return exitcode::allWritten;
}

int runShow(const CommandLineOptions& options)
{
    CommandOutput output(false);
    const ShownEnvironment shown = readShownEnvironment();
    if (options.json) {
        JsonDocument document("show");
        writeJson(document.json(), shown);
        // The document is written before finished, and both receive the same code computed from
        // the same data.
        document.finish(output, exitCodeOf(shown));
    } else {
        writeText(output, shown);
    }
    return finished(output, exitCodeOf(shown));
}
