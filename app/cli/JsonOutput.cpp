#include "JsonOutput.h"

#include "ExitCodes.h"
#include "TextConversion.h"

#include <cstdio>

namespace {

const char* winnerName(ConsoleJavaWinner winner)
{
    switch (winner) {
    case ConsoleJavaWinner::javaHomeBin:
        return "javaHomeBin";
    case ConsoleJavaWinner::earlierPathEntry:
        return "earlierPathEntry";
    case ConsoleJavaWinner::userPathEntry:
        return "userPathEntry";
    case ConsoleJavaWinner::none:
        break;
    }
    return "none";
}

void writeStringOrNull(JsonWriter& json, const std::wstring& text)
{
    if (text.empty()) {
        json.Null();
    } else {
        writeString(json, text);
    }
}

}  // namespace

void writeKey(JsonWriter& json, const char* key)
{
    json.Key(key);
}

void writeString(JsonWriter& json, const std::wstring& text)
{
    const std::string bytes = toText(text, CP_UTF8);
    json.String(bytes.data(), static_cast<rapidjson::SizeType>(bytes.size()));
}

void writeStored(JsonWriter& json, const StoredVariable& value)
{
    if (!value.present) {
        json.Null();
        return;
    }
    json.StartObject();
    writeKey(json, "value");
    // A value of another type is named by its type alone.
    if (isStringType(value.type)) {
        writeString(json, value.data);
    } else {
        json.Null();
    }
    writeKey(json, "type");
    writeString(json, registryTypeName(value.type));
    json.EndObject();
}

void writeScope(JsonWriter& json, EnvironmentScope scope)
{
    json.String(scope == EnvironmentScope::user ? "user" : "machine");
}

void writeVerdict(JsonWriter& json, const ConsoleJavaVerdict& verdict)
{
    json.StartObject();
    writeKey(json, "winner");
    json.String(winnerName(verdict.winner));
    writeKey(json, "java");
    writeStringOrNull(json, verdict.file);
    writeKey(json, "folder");
    writeStringOrNull(json, verdict.folder);
    writeKey(json, "javaHomeWins");
    json.Bool(verdict.javaHomeWins());
    writeKey(json, "userJavaHome");
    writeStringOrNull(json, verdict.userJavaHome);
    writeKey(json, "skipped");
    json.StartArray();
    for (const std::wstring& folder : verdict.skipped) writeString(json, folder);
    json.EndArray();
    json.EndObject();
}

void writeError(JsonWriter& json, HRESULT error)
{
    if (SUCCEEDED(error)) {
        json.Null();
        return;
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(error));
    json.String(code);
}

const char* exitCodeName(int exitCode)
{
    switch (exitCode) {
    case exitcode::allWritten:
        return "allWritten";
    case exitcode::usageOrInput:
        return "usageOrInput";
    case exitcode::nothingWritten:
        return "nothingWritten";
    case exitcode::shellUnavailable:
        return "shellUnavailable";
    case exitcode::partlyWritten:
        return "partlyWritten";
    case exitcode::folderCheckFailed:
        return "folderCheckFailed";
    case exitcode::otherJavaRuns:
        return "otherJavaRuns";
    case exitcode::noMatchingJdk:
        return "noMatchingJdk";
    case exitcode::pathTooLong:
        return "pathTooLong";
    case exitcode::nothingToUndo:
        return "nothingToUndo";
    case exitcode::wouldWrite:
        return "wouldWrite";
    case exitcode::undoRecordInvalid:
        return "undoRecordInvalid";
    default:
        break;
    }
    return "other";
}

void writeDocument(CommandOutput& output, const char* command, int exitCode,
                   const std::function<void(JsonWriter&)>& body)
{
    JsonBytes document;
    JsonWriter json(document);
    json.StartObject();
    writeKey(json, "schema");
    json.Int(jsonSchema);
    writeKey(json, "command");
    json.String(command);
    body(json);
    writeKey(json, "exitCode");
    json.Int(exitCode);
    writeKey(json, "exitName");
    json.String(exitCodeName(exitCode));
    json.EndObject();
    output.writeDocument(document.bytes);
}
