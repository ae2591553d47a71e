/*
 * Turns outcomes, checks and errors into text for people. Each function picks a localised pattern
 * through text() and fills its {placeholders} with filledIn, sometimes nesting one filled pattern
 * inside another. describeError is the common path for an HRESULT: the hex code, joined when
 * Windows has words for it. describeOutcome assembles a configuration summary from name lists per
 * state, then each distinct cause once, then notes on the record, a concurrent change and lost
 * PATH entries. The functions keep no state between calls.
 */
#include "Messages.h"

#include "Texts.h"
#include "Unique.h"

#include <algorithm>
#include <vector>

std::wstring describeError(HRESULT error)
{
    constexpr DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    wchar_t* words = nullptr;
    // With ALLOCATE_BUFFER, Windows allocates the text and stores its address through the pointer
    // passed in, hence the cast of &words. UniqueLocal frees it. Language 0 lets Windows choose. A
    // result of 0 means no text.
    const DWORD length = FormatMessageW(flags, nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&words), 0,
                                        nullptr);
    const UniqueLocal owned(words);
    std::wstring message = length ? std::wstring(words, length) : std::wstring();
    // System messages end in "\r\n", sometimes after a space. They are trimmed so the words sit
    // cleanly inside the pattern.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    const std::wstring code = hexCode(error);
    // No words from Windows: the hex code alone.
    if (message.empty()) return code;
    return filledIn(filledIn(text(IDS_ERROR_WITH_WORDS), L"{code}", code), L"{words}", message);
}

std::wstring filledIn(std::wstring pattern, const wchar_t* placeholder, const std::wstring& value)
{
    const std::wstring key = placeholder;
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // is not replaced again. "{a}-{a}" filled with "x{a}" gives "x{a}-x{a}".
    for (size_t at = pattern.find(key); at != std::wstring::npos; at = pattern.find(key, at + value.size())) {
        pattern.replace(at, key.size(), value);
    }
    return pattern;
}

std::wstring describeInputProblem(FolderInputProblem problem)
{
    switch (problem) {
    case FolderInputProblem::blank:
        return text(IDS_FOLDER_BLANK);
    case FolderInputProblem::separator:
        return text(IDS_FOLDER_HAS_SEPARATOR);
    case FolderInputProblem::reference:
        return text(IDS_FOLDER_HAS_REFERENCE);
    case FolderInputProblem::none:
        break;
    }
    // none, or any value not listed, has no problem to describe.
    return std::wstring();
}

std::wstring describePathTooLong(size_t length)
{
    return filledIn(text(IDS_PATH_TOO_LONG), L"{length}", decimalText(static_cast<unsigned long>(length)));
}

// Codes are embedded through describeError, so the same cause and error give identical text. That
// lets distinctCauses fold two variables' repeats into one sentence.
std::wstring describeFailureCause(const VariableOutcome& variable, RefusalAdvice advice)
{
    switch (variable.cause) {
    case FailureCause::accessDenied:
        // The question that offers the ways on says it already, above its buttons.
        return advice == RefusalAdvice::inText ? text(IDS_CAUSE_ACCESS_DENIED) : std::wstring();
    case FailureCause::shellUnavailable:
        return text(IDS_CAUSE_SHELL_UNAVAILABLE);
    case FailureCause::pathUnreadable:
        return filledIn(text(IDS_CAUSE_PATH_UNREADABLE), L"{code}", describeError(variable.error));
    case FailureCause::pathEmpty:
        return text(IDS_CAUSE_PATH_EMPTY);
    case FailureCause::recordUnwritable:
        return filledIn(text(IDS_CAUSE_RECORD_UNWRITABLE), L"{code}", describeError(variable.error));
    case FailureCause::notAsPlanned:
        return filledIn(text(IDS_CAUSE_NOT_AS_PLANNED), L"{name}", variable.name);
    case FailureCause::unsupportedType:
        return filledIn(filledIn(text(IDS_CAUSE_UNSUPPORTED_TYPE), L"{name}", variable.name), L"{type}",
                        registryTypeName(variable.before.type));
    case FailureCause::otherError:
        return filledIn(filledIn(text(IDS_CAUSE_OTHER_ERROR), L"{name}", variable.name), L"{code}",
                        describeError(variable.error));
    case FailureCause::none:
        break;
    }
    return std::wstring();
}

std::wstring describeJdkFolder(const std::wstring& folder, const JdkFolderCheck& check)
{
    // Only insideJdkHome also names a folder other than the one given, the home proposed above it.
    // jdkHome and unlisted states give empty text.
    switch (check.state) {
    case JdkFolderState::insideJdkHome:
        return filledIn(filledIn(text(IDS_JDK_FOLDER_INSIDE_HOME), L"{folder}", folder), L"{home}", check.proposedHome);
    case JdkFolderState::missing:
        return filledIn(text(IDS_JDK_FOLDER_MISSING), L"{folder}", folder);
    case JdkFolderState::notAFolder:
        return filledIn(text(IDS_JDK_FOLDER_IS_FILE), L"{folder}", folder);
    case JdkFolderState::noJavaExe:
        return filledIn(text(IDS_JDK_FOLDER_WITHOUT_JAVA), L"{folder}", folder);
    case JdkFolderState::jreHome:
        return filledIn(text(IDS_JDK_FOLDER_IS_JRE), L"{folder}", folder);
    case JdkFolderState::jdkHome:
        break;
    }
    return std::wstring();
}

namespace {

std::wstring winnerSentence(const ConsoleJavaVerdict& verdict)
{
    switch (verdict.winner) {
    case ConsoleJavaWinner::javaHomeBin:
        return filledIn(text(IDS_CONSOLE_RUNS_JAVA_HOME), L"{folder}", verdict.folder);
    case ConsoleJavaWinner::earlierPathEntry:
        // The user PATH is appended after the machine one. So, for a user-scope run, an earlier
        // entry can only be a machine entry, and the wording says so.
        if (verdict.scope == EnvironmentScope::user) {
            return filledIn(text(IDS_CONSOLE_MACHINE_ENTRY_BEATS_USER), L"{file}", verdict.file);
        }
        return filledIn(text(IDS_CONSOLE_RUNS_EARLIER_ENTRY), L"{file}", verdict.file);
    case ConsoleJavaWinner::userPathEntry:
        return filledIn(text(IDS_CONSOLE_RUNS_USER_PATH_ENTRY), L"{file}", verdict.file);
    case ConsoleJavaWinner::none:
        break;
    }
    // none, and any unlisted winner, means no java was found.
    return text(IDS_CONSOLE_FINDS_NO_JAVA);
}

}  // namespace

std::wstring describeConsoleNotes(const ConsoleJavaVerdict& verdict)
{
    // Notes are concatenated with no separator added here; any spacing comes from the patterns
    // themselves. Empty when there is neither a user JAVA_HOME nor a skipped entry.
    std::wstring notes;
    if (!verdict.userJavaHome.empty()) {
        notes += filledIn(text(IDS_CONSOLE_USER_JAVA_HOME), L"{folder}", verdict.userJavaHome);
    }
    for (const std::wstring& folder : verdict.skipped) {
        notes += filledIn(text(IDS_CONSOLE_SKIPPED_ENTRY), L"{folder}", folder);
    }
    return notes;
}

std::wstring describeConsoleVerdict(const ConsoleJavaVerdict& verdict)
{
    return winnerSentence(verdict) + describeConsoleNotes(verdict);
}

std::wstring describeWrittenWithVerdict(const ConsoleJavaVerdict& verdict)
{
    // With no notes, the result is exactly the success text, the same string describeOutcome gives
    // for full success.
    if (verdict.javaHomeWins()) {
        const std::wstring extra = describeConsoleNotes(verdict);
        return extra.empty() ? text(IDS_CONFIGURE_SUCCEEDED) : text(IDS_CONFIGURE_SUCCEEDED) + extra;
    }
    return text(IDS_VARIABLES_WRITTEN_BUT_CONSOLE_DIFFERS) + describeConsoleVerdict(verdict);
}

namespace {

// Sorts every variable into exactly one list. notAttempted joins notWritten, so a skipped variable
// is still reported as not written.
enum class Listed { written, notWritten, upToDate };

Listed listedAs(const VariableOutcome& variable)
{
    switch (variable.state) {
    case VariableState::written:
        return Listed::written;
    case VariableState::upToDate:
        return Listed::upToDate;
    case VariableState::notWritten:
    case VariableState::notAttempted:
        break;
    }
    return Listed::notWritten;
}

// The names listed as `listed`, or empty.
std::wstring nameList(const ConfigurationOutcome& outcome, Listed listed)
{
    std::wstring list;
    // Names appear in the order outcome.variables() gives them. Written JAVA_HOME and PATH give
    // "JAVA_HOME", the separator, then "PATH".
    for (const VariableOutcome* variable : outcome.variables()) {
        if (listedAs(*variable) != listed) continue;
        if (!list.empty()) list += text(IDS_VARIABLE_LIST_SEPARATOR);
        list += variable->name;
    }
    return list;
}

std::wstring orNone(const std::wstring& list)
{
    return list.empty() ? text(IDS_VARIABLES_NONE) : list;
}

std::vector<std::wstring> distinctCauses(const ConfigurationOutcome& outcome, RefusalAdvice advice)
{
    std::vector<std::wstring> causes;
    // Duplicates are found by exact text, and first-seen order is kept. Empty causes are dropped,
    // so onButtons removes access denial from the list entirely.
    for (const VariableOutcome* variable : outcome.variables()) {
        const std::wstring cause = describeFailureCause(*variable, advice);
        if (!cause.empty() && std::find(causes.begin(), causes.end(), cause) == causes.end()) {
            causes.push_back(cause);
        }
    }
    return causes;
}

}  // namespace

std::wstring describeOutcome(const ConfigurationOutcome& outcome, RefusalAdvice advice)
{
    // Full success is the success text alone. Otherwise the written and not-written lines always
    // appear, showing the none text when empty, while the up-to-date line appears only when it has
    // names.
    if (outcome.allSucceeded()) return text(IDS_CONFIGURE_SUCCEEDED);

    std::wstring description = text(IDS_CONFIGURE_INCOMPLETE);
    description += L"\n\n";
    description += text(IDS_VARIABLES_WRITTEN) + orNone(nameList(outcome, Listed::written)) + L"\n";
    description += text(IDS_VARIABLES_NOT_WRITTEN) + orNone(nameList(outcome, Listed::notWritten)) + L"\n";
    // Every variable is accounted for: one that already held its value is right.
    const std::wstring upToDate = nameList(outcome, Listed::upToDate);
    if (!upToDate.empty()) description += text(IDS_VARIABLES_UP_TO_DATE) + upToDate + L"\n";
    // Each extra item goes on a line of its own: causes, then a failed record, a change since the
    // plan, and each lost PATH entry.
    for (const std::wstring& cause : distinctCauses(outcome, advice)) description += L"\n" + cause;
    if (FAILED(outcome.recordError)) {
        description +=
            L"\n" + filledIn(text(IDS_CAUSE_RECORD_NOT_CURRENT), L"{code}", describeError(outcome.recordError));
    }
    if (outcome.changedSincePlan) description += L"\n" + text(IDS_CAUSE_CHANGED_MEANWHILE);
    for (const std::wstring& entry : outcome.entriesLost) {
        description += L"\n" + filledIn(text(IDS_CAUSE_ENTRY_LOST), L"{entry}", entry);
    }
    return description;
}

std::wstring describeReplans(const ConfigurationOutcome& outcome)
{
    // Empty with no replans, so appending the result then adds nothing.
    if (outcome.replans == 0) return std::wstring();
    return filledIn(text(IDS_REPLANNED_AFTER_ANOTHER_WRITER), L"{count}",
                    decimalText(static_cast<unsigned long>(outcome.replans)));
}

std::wstring describeRecordProblem(const RecordCheck& check)
{
    // Preset so that a problem value not listed below still gets the otherVariable sentence. The
    // chosen pattern is filled with the name, then nested into IDS_RECORD_UNFIT at {why}.
    TextId pattern = IDS_RECORD_OTHER_VARIABLE;
    switch (check.problem) {
    case RecordProblem::otherVariable:
        pattern = IDS_RECORD_OTHER_VARIABLE;
        break;
    case RecordProblem::notAString:
        pattern = IDS_RECORD_NOT_A_STRING;
        break;
    case RecordProblem::tooLong:
        pattern = IDS_RECORD_TOO_LONG;
        break;
    case RecordProblem::nothingWritten:
        pattern = IDS_RECORD_NOTHING_WRITTEN;
        break;
    case RecordProblem::otherScope:
        pattern = IDS_RECORD_OTHER_SCOPE;
        break;
    case RecordProblem::none:
        return std::wstring();
    }
    return filledIn(text(IDS_RECORD_UNFIT), L"{why}", filledIn(text(pattern), L"{name}", check.name));
}

std::wstring describeUndoFailure(const UndoneVariable& variable)
{
    // A refused restore gets the same sentence as a refused write; any other error shows its code
    // and words.
    if (variable.error == E_ACCESSDENIED) return text(IDS_CAUSE_ACCESS_DENIED);
    return filledIn(text(IDS_CAUSE_REGISTRY_ERROR), L"{code}", describeError(variable.error));
}
