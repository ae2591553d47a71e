#include "UndoCommand.h"

#include "CliTexts.h"
#include "CommandCommon.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "Texts.h"

#include <algorithm>

namespace {

std::wstring undoLine(const UndoneVariable& variable)
{
    switch (variable.result) {
    case UndoResult::restored:
        return filledIn(filledIn(strings::lineRestored, L"{name}", variable.name), L"{value}",
                        variable.restored.present ? variable.restored.data : std::wstring(strings::notSet));
    case UndoResult::unchanged:
        return filledIn(strings::lineUnchanged, L"{name}", variable.name);
    case UndoResult::changedSince:
        return filledIn(strings::lineChangedSince, L"{name}", variable.name);
    case UndoResult::failed:
        break;
    }
    return filledIn(strings::lineNotRestored, L"{name}", variable.name) + describeUndoFailure(variable);
}

bool refused(const UndoneVariable& variable)
{
    return variable.error == E_ACCESSDENIED;
}

}  // namespace

UndoneConfiguration undoConfiguration(const CommandLineOptions& options)
{
    const EnvironmentScope scope = scopeOf(options);
    return {scope, undoLastConfiguration(liveSystem(), scope)};
}

void writeText(CommandOutput& output, const UndoneConfiguration& undone)
{
    const UndoOutcome& outcome = undone.outcome;
    if (!outcome.recordFound) {
        output.writeLine(FAILED(outcome.recordError)
                             ? filledIn(strings::lineRecordUnreadable, L"{code}", describeError(outcome.recordError))
                             : std::wstring(strings::lineNothingToUndo));
        return;
    }
    if (outcome.recordCheck.problem != RecordProblem::none) {
        output.writeLine(describeRecordProblem(outcome.recordCheck));
        return;
    }
    output.writeLine(scopeLine(undone.scope));
    for (const UndoneVariable& variable : outcome.variables) output.writeLine(undoLine(variable));
    if (FAILED(outcome.recordError)) {
        output.writeLine(filledIn(strings::lineRecordNotRemoved, L"{code}", describeError(outcome.recordError)));
    }
}

int undoExitCode(const UndoOutcome& outcome)
{
    if (!outcome.recordFound) {
        if (outcome.recordError == E_ACCESSDENIED) return exitcode::nothingWritten;
        return FAILED(outcome.recordError) ? exitcode::partlyWritten : exitcode::nothingToUndo;
    }
    if (outcome.recordCheck.problem != RecordProblem::none) return exitcode::undoRecordInvalid;
    const auto& variables = outcome.variables;
    const auto back = [](const UndoneVariable& v) {
        return v.result == UndoResult::restored || v.result == UndoResult::unchanged;
    };
    if (std::all_of(variables.begin(), variables.end(), back) && SUCCEEDED(outcome.recordError)) {
        return exitcode::allWritten;
    }
    const bool noneRestored = std::none_of(variables.begin(), variables.end(),
                                           [](const UndoneVariable& v) { return v.result == UndoResult::restored; });
    if (noneRestored && std::any_of(variables.begin(), variables.end(), refused)) return exitcode::nothingWritten;
    return exitcode::partlyWritten;
}

int runUndo(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const UndoneConfiguration undone = undoConfiguration(options);
    writeText(output, undone);
    return finished(output, undoExitCode(undone.outcome));
}
