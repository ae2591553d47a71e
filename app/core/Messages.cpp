#include "Messages.h"

#include "Texts.h"
#include "Unique.h"

#include <algorithm>
#include <vector>

std::wstring describeError(HRESULT error)
{
    constexpr DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    wchar_t* words = nullptr;
    const DWORD length = FormatMessageW(flags, nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&words), 0,
                                        nullptr);
    const UniqueLocal owned(words);
    std::wstring message = length ? std::wstring(words, length) : std::wstring();
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    const std::wstring code = hexCode(error);
    return message.empty() ? code : filledIn(filledIn(strings::errorWithWords, L"{code}", code), L"{words}", message);
}

std::wstring filledIn(std::wstring pattern, const wchar_t* placeholder, const std::wstring& value)
{
    const std::wstring key = placeholder;
    for (size_t at = pattern.find(key); at != std::wstring::npos; at = pattern.find(key, at + value.size())) {
        pattern.replace(at, key.size(), value);
    }
    return pattern;
}

std::wstring describeInputProblem(FolderInputProblem problem)
{
    switch (problem) {
    case FolderInputProblem::blank:
        return strings::folderBlank;
    case FolderInputProblem::separator:
        return strings::folderHasSeparator;
    case FolderInputProblem::reference:
        return strings::folderHasReference;
    case FolderInputProblem::none:
        break;
    }
    return std::wstring();
}

std::wstring describePathTooLong(size_t length)
{
    return filledIn(strings::pathTooLong, L"{length}", decimalText(static_cast<unsigned long>(length)));
}

std::wstring describeFailureCause(const VariableOutcome& variable, RefusalAdvice advice)
{
    switch (variable.cause) {
    case FailureCause::accessDenied:
        // The question that offers the ways on says it already, above its buttons.
        return advice == RefusalAdvice::inText ? strings::causeAccessDenied : std::wstring();
    case FailureCause::shellUnavailable:
        return strings::causeShellUnavailable;
    case FailureCause::pathUnreadable:
        return filledIn(strings::causePathUnreadable, L"{code}", describeError(variable.error));
    case FailureCause::pathEmpty:
        return strings::causePathEmpty;
    case FailureCause::recordUnwritable:
        return filledIn(strings::causeRecordUnwritable, L"{code}", describeError(variable.error));
    case FailureCause::notAsPlanned:
        return filledIn(strings::causeNotAsPlanned, L"{name}", variable.name);
    case FailureCause::unsupportedType:
        return filledIn(filledIn(strings::causeUnsupportedType, L"{name}", variable.name), L"{type}",
                        registryTypeName(variable.before.type));
    case FailureCause::otherError:
        return filledIn(filledIn(strings::causeOtherError, L"{name}", variable.name), L"{code}",
                        describeError(variable.error));
    case FailureCause::none:
        break;
    }
    return std::wstring();
}

std::wstring describeJdkFolder(const std::wstring& folder, const JdkFolderCheck& check)
{
    switch (check.state) {
    case JdkFolderState::insideJdkHome:
        return filledIn(filledIn(strings::jdkFolderInsideHome, L"{folder}", folder), L"{home}", check.proposedHome);
    case JdkFolderState::missing:
        return filledIn(strings::jdkFolderMissing, L"{folder}", folder);
    case JdkFolderState::notAFolder:
        return filledIn(strings::jdkFolderIsFile, L"{folder}", folder);
    case JdkFolderState::noJavaExe:
        return filledIn(strings::jdkFolderWithoutJava, L"{folder}", folder);
    case JdkFolderState::jreHome:
        return filledIn(strings::jdkFolderIsJre, L"{folder}", folder);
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
        return filledIn(strings::consoleRunsJavaHome, L"{folder}", verdict.folder);
    case ConsoleJavaWinner::earlierPathEntry:
        if (verdict.scope == EnvironmentScope::user) {
            return filledIn(strings::consoleMachineEntryBeatsUser, L"{file}", verdict.file);
        }
        return filledIn(strings::consoleRunsEarlierEntry, L"{file}", verdict.file);
    case ConsoleJavaWinner::userPathEntry:
        return filledIn(strings::consoleRunsUserPathEntry, L"{file}", verdict.file);
    case ConsoleJavaWinner::none:
        break;
    }
    return strings::consoleFindsNoJava;
}

}  // namespace

std::wstring describeConsoleNotes(const ConsoleJavaVerdict& verdict)
{
    std::wstring text;
    if (!verdict.userJavaHome.empty()) {
        text += filledIn(strings::consoleUserJavaHome, L"{folder}", verdict.userJavaHome);
    }
    for (const std::wstring& folder : verdict.skipped) {
        text += filledIn(strings::consoleSkippedEntry, L"{folder}", folder);
    }
    return text;
}

std::wstring describeConsoleVerdict(const ConsoleJavaVerdict& verdict)
{
    return winnerSentence(verdict) + describeConsoleNotes(verdict);
}

std::wstring describeWrittenWithVerdict(const ConsoleJavaVerdict& verdict)
{
    if (verdict.javaHomeWins()) {
        const std::wstring extra = describeConsoleNotes(verdict);
        return extra.empty() ? std::wstring(strings::configureSucceeded) : strings::configureSucceeded + extra;
    }
    return std::wstring(strings::variablesWrittenButConsoleDiffers) + describeConsoleVerdict(verdict);
}

namespace {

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
    for (const VariableOutcome* variable : outcome.variables()) {
        if (listedAs(*variable) != listed) continue;
        if (!list.empty()) list += strings::variableListSeparator;
        list += variable->name;
    }
    return list;
}

std::wstring orNone(const std::wstring& list)
{
    return list.empty() ? strings::variablesNone : list;
}

std::vector<std::wstring> distinctCauses(const ConfigurationOutcome& outcome, RefusalAdvice advice)
{
    std::vector<std::wstring> causes;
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
    if (outcome.allSucceeded()) return strings::configureSucceeded;

    std::wstring text = strings::configureIncomplete;
    text += L"\n\n";
    text += strings::variablesWritten + orNone(nameList(outcome, Listed::written)) + L"\n";
    text += strings::variablesNotWritten + orNone(nameList(outcome, Listed::notWritten)) + L"\n";
    // Every variable is accounted for: one that already held its value is right.
    const std::wstring upToDate = nameList(outcome, Listed::upToDate);
    if (!upToDate.empty()) text += strings::variablesUpToDate + upToDate + L"\n";
    for (const std::wstring& cause : distinctCauses(outcome, advice)) text += L"\n" + cause;
    if (FAILED(outcome.recordError)) {
        text += L"\n" + filledIn(strings::causeRecordNotCurrent, L"{code}", describeError(outcome.recordError));
    }
    if (outcome.changedSincePlan) text += L"\n" + std::wstring(strings::causeChangedMeanwhile);
    for (const std::wstring& entry : outcome.entriesLost) {
        text += L"\n" + filledIn(strings::causeEntryLost, L"{entry}", entry);
    }
    return text;
}

std::wstring describeReplans(const ConfigurationOutcome& outcome)
{
    if (outcome.replans == 0) return std::wstring();
    return filledIn(strings::replannedAfterAnotherWriter, L"{count}", decimalText(static_cast<unsigned long>(outcome.replans)));
}

std::wstring describeRecordProblem(const RecordCheck& check)
{
    const wchar_t* pattern = strings::recordOtherVariable;
    switch (check.problem) {
    case RecordProblem::otherVariable:
        pattern = strings::recordOtherVariable;
        break;
    case RecordProblem::notAString:
        pattern = strings::recordNotAString;
        break;
    case RecordProblem::tooLong:
        pattern = strings::recordTooLong;
        break;
    case RecordProblem::nothingWritten:
        pattern = strings::recordNothingWritten;
        break;
    case RecordProblem::otherScope:
        pattern = strings::recordOtherScope;
        break;
    case RecordProblem::none:
        return std::wstring();
    }
    return filledIn(strings::recordUnfit, L"{why}", filledIn(pattern, L"{name}", check.name));
}

std::wstring describeUndoFailure(const UndoneVariable& variable)
{
    if (variable.error == E_ACCESSDENIED) return strings::causeAccessDenied;
    return filledIn(strings::causeRegistryError, L"{code}", describeError(variable.error));
}
