/*
 * Discovers Java homes from the machine's sources and reports them, either as one tab-separated
 * line per home or as a JSON array of objects under "homes". Both forms draw on the same column
 * values, and the JSON form turns every dash column into null. Either way the exit code is
 * allWritten, whether or not any home was found.
 */
#include "ListCommand.h"

#include "CommandCommon.h"
#include "ExitCodes.h"
#include "Texts.h"

namespace {

std::wstring javaHomeMark(unsigned sources)
{
    // Both JAVA_HOME bits set gives "machine,user", and neither gives "-", which the JSON form
    // writes as null.
    const bool machine = sources & javasource::machineJavaHome;
    const bool user = sources & javasource::userJavaHome;
    if (machine && user) return L"machine,user";
    return machine ? L"machine" : user ? L"user" : L"-";
}

// The columns are documented in the usage text and the README; scripts
// split on the tabs, so their order never changes.
std::wstring listLine(const JavaHome& home)
{
    // An unknown architecture prints as a dash so that the tab-separated columns never shift.
    const std::wstring arch = home.release.arch == JavaArch::unknown ? L"-" : archName(home.release.arch);
    return orDash(home.release.version) + L'\t' + orDash(home.release.vendor) + L'\t' + arch + L'\t' +
           kindName(home.kind) + L'\t' + (home.perUser ? L"user" : L"-") + L'\t' + home.folder + L'\t' +
           javaHomeMark(home.sources);
}

}  // namespace

ListedHomes listJavaHomes()
{
    return {discoverJavaHomes(machineSources())};
}

void writeText(CommandOutput& output, const ListedHomes& listed)
{
    // An empty list gets the nothing-found line, and the loop then writes nothing.
    if (listed.homes.empty()) output.writeLine(text(IDS_LINE_NOTHING_FOUND));
    for (const JavaHome& home : listed.homes) output.writeLine(listLine(home));
}

void writeJson(JsonWriter& json, const JavaHome& home)
{
    // What a column prints as "-" is null.
    const auto nullOrText = [&json](const std::wstring& text) {
        if (text == L"-") {
            json.Null();
        } else {
            writeString(json, text);
        }
    };
    json.StartObject();
    writeKey(json, "version");
    nullOrText(orDash(home.release.version));
    writeKey(json, "vendor");
    nullOrText(orDash(home.release.vendor));
    writeKey(json, "arch");
    nullOrText(home.release.arch == JavaArch::unknown ? L"-" : archName(home.release.arch));
    writeKey(json, "kind");
    // kind and folder are always written as strings, never as null.
    writeString(json, kindName(home.kind));
    writeKey(json, "perUser");
    json.Bool(home.perUser);
    writeKey(json, "folder");
    writeString(json, home.folder);
    writeKey(json, "javaHome");
    nullOrText(javaHomeMark(home.sources));
    json.EndObject();
}

// Finding nothing is an answer too: 0.
int runList(const CommandLineOptions& options)
{
    CommandOutput output(false);
    const ListedHomes listed = listJavaHomes();
    if (!options.json) {
        writeText(output, listed);
        return finished(output, exitcode::allWritten);
    }
    JsonDocument document("list");
    JsonWriter& json = document.json();
    writeKey(json, "homes");
    json.StartArray();
    for (const JavaHome& home : listed.homes) writeJson(json, home);
    json.EndArray();
    // The document is written here, and finished then gets the same exit code.
    document.finish(output, exitcode::allWritten);
    return finished(output, exitcode::allWritten);
}
