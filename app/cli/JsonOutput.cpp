/*
 * Builds the --json document with rapidjson's Writer over an in-memory UTF-8 byte buffer. Small
 * writers turn the tool's wide strings, stored registry values, scopes, console verdicts and
 * HRESULTs into JSON values. JsonDocument frames a command's fields: its constructor opens the
 * object with the schema and the command name, the command adds fields through json(), and
 * finish() closes the object with the exit code and its name before handing the bytes to the
 * output. finish has to come after every field, because nothing can be added once the object is
 * closed.
 */
#include "JsonOutput.h"

#include "ExitCodes.h"
#include "TextConversion.h"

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
    // none, and any value outside the listed enumerators, both come out as "none".
    return "none";
}

void writeStringOrNull(JsonWriter& json, const std::wstring& text)
{
    // An empty text counts as unknown, so it becomes null rather than an empty string.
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
    // Wide text is converted to UTF-8 before rapidjson sees it, and the length is passed
    // explicitly along with the bytes.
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
    // The type name is written even when the value itself was written as null.
    writeString(json, registryTypeName(value.type));
    json.EndObject();
}

void writeScope(JsonWriter& json, EnvironmentScope scope)
{
    // Any scope other than user is written as "machine".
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
    // Only failures reach this point; they are written as eight uppercase hex digits, highest
    // nibble first and zero-padded, so every code has the same width.
    std::string code = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        code += "0123456789ABCDEF"[(static_cast<unsigned long>(error) >> shift) & 0xF];
    }
    json.String(code.data(), static_cast<rapidjson::SizeType>(code.size()));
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
    // An exit code not named in the switch comes out as "other".
    default:
        break;
    }
    return "other";
}

void writeNumber(JsonWriter& json, unsigned number)
{
    // Ten digits hold any 32-bit unsigned value, at most 4294967295, and the buffer is filled from
    // the end backwards.
    char digits[10];
    size_t start = sizeof digits;
    // The do-while writes at least one digit, so 0 becomes "0"; 205 fills the last three slots
    // with '2','0','5' and leaves start at 7.
    do {
        digits[--start] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    // RawValue passes the digits through unchanged as a number token.
    json.RawValue(digits + start, sizeof digits - start, rapidjson::kNumberType);
}

JsonDocument::JsonDocument(const char* command)
{
    writer_.StartObject();
    writeKey(writer_, "schema");
    writeNumber(writer_, jsonSchema);
    writeKey(writer_, "command");
    writer_.String(command);
}

void JsonDocument::finish(CommandOutput& output, int exitCode)
{
    writeKey(writer_, "exitCode");
    writeNumber(writer_, static_cast<unsigned>(exitCode));
    writeKey(writer_, "exitName");
    writer_.String(exitCodeName(exitCode));
    writer_.EndObject();
    // The whole document reaches the output in one call, and only after the object is closed.
    output.writeDocument(bytes_.bytes);
}
