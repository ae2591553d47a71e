#pragma once
// --json: one JSON document on the standard output, in UTF-8, for scripts
// and deployment tools. Its shape is versioned ("schema": 1, see README) and
// never changes with the language: keys and values are names, not texts a
// person reads. rapidjson escapes quotes, backslashes and control
// characters; the tool's UTF-16 strings are converted to UTF-8 first, so a
// character outside the BMP arrives whole.

#include "CommandOutput.h"
#include "ConsoleCheck.h"
#include "StoredEnvironment.h"

#include <rapidjson/writer.h>

#include <string>

// rapidjson's output stream: the document's UTF-8 bytes.
struct JsonBytes {
    using Ch = char;
    void Put(char c) { bytes.push_back(c); }
    void Flush() {}
    std::string bytes;
};

using JsonWriter = rapidjson::Writer<JsonBytes>;

inline constexpr int jsonSchema = 1;

void writeKey(JsonWriter& json, const char* key);
void writeString(JsonWriter& json, const std::wstring& text);
// A value as stored, {"value": ..., "type": "REG_SZ"}, or null when absent.
void writeStored(JsonWriter& json, const StoredVariable& value);
void writeScope(JsonWriter& json, EnvironmentScope scope);
// {"java": ..., "winner": ..., "userJavaHome": ..., "skipped": [...]}.
void writeVerdict(JsonWriter& json, const ConsoleJavaVerdict& verdict);
void writeError(JsonWriter& json, HRESULT error);
// A count or a code. rapidjson's own integer writer brings a digit table and
// a conversion of its own for numbers that are this small.
void writeNumber(JsonWriter& json, unsigned number);

// "allWritten", "wouldWrite"...: the exit code's name, as ExitCodes.h spells it.
const char* exitCodeName(int exitCode);

// One document: opened with the schema and `command`; the command adds its
// fields through json(); finish() closes it with the exit code and its name
// and writes it as the only thing on the standard output.
class JsonDocument {
public:
    explicit JsonDocument(const char* command);
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    JsonWriter& json() { return writer_; }
    void finish(CommandOutput& output, int exitCode);

private:
    JsonBytes bytes_;
    JsonWriter writer_{bytes_};
};
