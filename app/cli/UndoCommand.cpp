/*
 * Runs --undo for one scope. undoConfiguration either undoes the last configuration on the live
 * system or, with --dry-run, previews it and marks as refused each restore the process may not
 * write. The resulting UndoneConfiguration is reported once, as text lines or as a JSON document,
 * with an exit code from undoExitCode or, for a dry run, undoPreviewExitCode, both computed from
 * that same outcome.
 */
#include "UndoCommand.h"

#include "CommandCommon.h"
#include "ExitCodes.h"
#include "JsonOutput.h"
#include "Messages.h"
#include "PreviewConfiguration.h"
#include "Texts.h"

#include <algorithm>

namespace {

// A restored variable shows its restored value, or the not-set text when the record holds it as
// absent. The failed case leaves the switch, as does any unlisted result, and ends in the
// not-restored line followed by the failure's description.
std::wstring undoLine(const UndoneVariable& variable, bool dryRun)
{
    switch (variable.result) {
    case UndoResult::restored: {
        const std::wstring line = text(dryRun ? IDS_LINE_WOULD_RESTORE : IDS_LINE_RESTORED);
        return filledIn(filledIn(line, L"{name}", variable.name), L"{value}",
                        variable.restored.present ? variable.restored.data : text(IDS_NOT_SET));
    }
    case UndoResult::unchanged:
        return filledIn(text(IDS_LINE_UNCHANGED), L"{name}", variable.name);
    case UndoResult::changedSince:
        return filledIn(text(IDS_LINE_CHANGED_SINCE), L"{name}", variable.name);
    case UndoResult::failed:
        break;
    }
    return filledIn(text(IDS_LINE_NOT_RESTORED), L"{name}", variable.name) + describeUndoFailure(variable);
}

// Only E_ACCESSDENIED counts as refused; undoExitCode uses this to tell a failure for lack of
// rights from any other failure.
bool refused(const UndoneVariable& variable)
{
    return variable.error == E_ACCESSDENIED;
}

bool restores(const UndoneVariable& variable)
{
    return variable.result == UndoResult::restored;
}

// Without the rights to write the scope, each restore would be refused, as
// the real undo would meet it.
UndoOutcome foreseenUndo(EnvironmentScope scope)
{
    UndoOutcome outcome = previewUndo(liveSystem(), scope);
    // Only variables the preview would restore become failures; unchanged and changed-since ones
    // keep their result, so undoPreviewExitCode returns nothingWritten when every restore would be
    // refused.
    if (mayWriteEnvironment(scope)) return outcome;
    for (UndoneVariable& variable : outcome.variables) {
        if (!restores(variable)) continue;
        variable.result = UndoResult::failed;
        variable.error = E_ACCESSDENIED;
    }
    return outcome;
}

const char* resultName(UndoResult result, bool dryRun)
{
    switch (result) {
    case UndoResult::restored:
        // A dry run reports wouldRestore, so a JSON reader can tell a preview from a real restore.
        return dryRun ? "wouldRestore" : "restored";
    case UndoResult::unchanged:
        return "unchanged";
    case UndoResult::changedSince:
        return "changedSince";
    case UndoResult::failed:
        break;
    }
    // The failed case and any unlisted value both end up as "failed".
    return "failed";
}

const char* problemName(RecordProblem problem)
{
    switch (problem) {
    case RecordProblem::none:
        return "none";
    case RecordProblem::otherVariable:
        return "otherVariable";
    case RecordProblem::notAString:
        return "notAString";
    case RecordProblem::tooLong:
        return "tooLong";
    case RecordProblem::nothingWritten:
        return "nothingWritten";
    case RecordProblem::otherScope:
        break;
    }
    // Any value outside the listed cases is also named otherScope.
    return "otherScope";
}

void writeJson(JsonWriter& json, const UndoneVariable& variable, bool dryRun)
{
    json.StartObject();
    writeKey(json, "name");
    writeString(json, variable.name);
    writeKey(json, "result");
    json.String(resultName(variable.result, dryRun));
    writeKey(json, "value");
    writeStored(json, variable.restored);
    writeKey(json, "error");
    writeError(json, variable.error);
    json.EndObject();
}

void writeJson(JsonWriter& json, const UndoneConfiguration& undone)
{
    // Writes keys without opening an object of its own, so the writer must already be inside one.
    const UndoOutcome& outcome = undone.outcome;
    writeKey(json, "dryRun");
    json.Bool(undone.dryRun);
    writeKey(json, "scope");
    writeScope(json, undone.scope);
    writeKey(json, "recordFound");
    json.Bool(outcome.recordFound);
    writeKey(json, "recordProblem");
    json.String(problemName(outcome.recordCheck.problem));
    writeKey(json, "recordError");
    writeError(json, outcome.recordError);
    writeKey(json, "variables");
    json.StartArray();
    for (const UndoneVariable& variable : outcome.variables) writeJson(json, variable, undone.dryRun);
    json.EndArray();
}

}  // namespace

UndoneConfiguration undoConfiguration(const CommandLineOptions& options)
{
    const EnvironmentScope scope = scopeOf(options);
    // A dry run writes nothing: it takes the preview with refusals foreseen and sets dryRun;
    // otherwise dryRun keeps its default false.
    if (options.dryRun) return {scope, foreseenUndo(scope), true};
    return {scope, undoLastConfiguration(liveSystem(), scope)};
}

void writeText(CommandOutput& output, const UndoneConfiguration& undone)
{
    const UndoOutcome& outcome = undone.outcome;
    // Without a record, a failed recordError means it could not be read, while a successful one
    // means there was nothing to undo; neither case prints scope or variable lines.
    if (!outcome.recordFound) {
        output.writeLine(FAILED(outcome.recordError)
                             ? filledIn(text(IDS_LINE_RECORD_UNREADABLE), L"{code}", describeError(outcome.recordError))
                             : text(IDS_LINE_NOTHING_TO_UNDO));
        return;
    }
    // A record that fails its check stops the report before any variable line, matching
    // undoRecordInvalid.
    if (outcome.recordCheck.problem != RecordProblem::none) {
        output.writeLine(describeRecordProblem(outcome.recordCheck));
        return;
    }
    if (undone.dryRun) output.writeLine(text(IDS_LINE_DRY_RUN));
    output.writeLine(scopeLine(undone.scope));
    for (const UndoneVariable& variable : outcome.variables) output.writeLine(undoLine(variable, undone.dryRun));
    // A record error after the record was found means the variables were handled but the record
    // was not removed, so it is reported last.
    if (FAILED(outcome.recordError)) {
        output.writeLine(filledIn(text(IDS_LINE_RECORD_NOT_REMOVED), L"{code}", describeError(outcome.recordError)));
    }
}

int undoExitCode(const UndoOutcome& outcome)
{
    if (!outcome.recordFound) {
        // Access denied on the record means nothing could be touched; any other read failure
        // counts as partly written, and a clean absence as nothing to undo.
        if (outcome.recordError == E_ACCESSDENIED) return exitcode::nothingWritten;
        return FAILED(outcome.recordError) ? exitcode::partlyWritten : exitcode::nothingToUndo;
    }
    if (outcome.recordCheck.problem != RecordProblem::none) return exitcode::undoRecordInvalid;
    const auto& variables = outcome.variables;
    // Unchanged counts as back, so a record whose variables already hold their old values still
    // gives allWritten, unless removing the record failed.
    const auto back = [](const UndoneVariable& v) {
        return v.result == UndoResult::restored || v.result == UndoResult::unchanged;
    };
    if (std::all_of(variables.begin(), variables.end(), back) && SUCCEEDED(outcome.recordError)) {
        return exitcode::allWritten;
    }
    // Example: one variable refused and the others changed since gives none restored with one
    // refused, so nothingWritten; with one restored it would be partlyWritten.
    const bool noneRestored = std::none_of(variables.begin(), variables.end(), restores);
    if (noneRestored && std::any_of(variables.begin(), variables.end(), refused)) return exitcode::nothingWritten;
    return exitcode::partlyWritten;
}

int undoPreviewExitCode(const UndoOutcome& outcome)
{
    const auto& variables = outcome.variables;
    // Any restore still possible once refusals are foreseen gives wouldWrite; otherwise the real
    // undo's rules judge the preview.
    if (std::any_of(variables.begin(), variables.end(), restores)) return exitcode::wouldWrite;
    return undoExitCode(outcome);
}

int runUndo(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const UndoneConfiguration undone = undoConfiguration(options);
    // The code is chosen before any output so that the JSON document can carry it.
    const int exitCode = undone.dryRun ? undoPreviewExitCode(undone.outcome) : undoExitCode(undone.outcome);
    if (options.json) {
        JsonDocument document("undo");
        writeJson(document.json(), undone);
        document.finish(output, exitCode);
    } else {
        writeText(output, undone);
    }
    return finished(output, exitCode);
}
