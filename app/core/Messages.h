#pragma once
// The words for a configuration's outcome, the folder check and the console
// check, shared by the window's boxes and the command-line mode's lines.

#include "Configuration.h"
#include "NumberText.h"
#include "UndoJournal.h"
#include "ConsoleCheck.h"
#include "FolderInput.h"
#include "JdkCheck.h"

#include <string>


// The one way an error reaches a person, in the window and on the command
// line alike: the code in hex and, when Windows has one, its own words for
// it: "0x80070005（拒绝访问。）".
std::wstring describeError(HRESULT error);

// Every occurrence of `placeholder` in `pattern` replaced by `value`.
std::wstring filledIn(std::wstring pattern, const wchar_t* placeholder, const std::wstring& value);

// Why a folder text cannot be written at all.
std::wstring describeInputProblem(FolderInputProblem problem);

// Why nothing was written: the PATH would reach `length` characters.
std::wstring describePathTooLong(size_t length);

// Where the outcome is shown: alone, or beside buttons that offer the ways on
// from a refusal (one of them "as administrator"), which the text then does
// not repeat.
enum class RefusalAdvice { inText, onButtons };

// Why a variable was not written, in one sentence; empty when it was, and
// for a refusal shown beside the buttons that offer the ways on.
std::wstring describeFailureCause(const VariableOutcome& variable, RefusalAdvice advice = RefusalAdvice::inText);

// What is wrong with `folder`: missing, a file, no bin\java.exe, or the JDK
// home above it. Empty for a JDK home.
std::wstring describeJdkFolder(const std::wstring& folder, const JdkFolderCheck& check);

// Which java a new console runs and, when it is not JAVA_HOME's, why; then,
// when they apply, that the user's JAVA_HOME is what tools read and which
// network entries were not looked into.
std::wstring describeConsoleVerdict(const ConsoleJavaVerdict& verdict);

// The verdict's notes alone: a user JAVA_HOME of its own, network folders
// not looked into.
std::wstring describeConsoleNotes(const ConsoleJavaVerdict& verdict);

// The result text after every variable was written: exactly the success text
// when JAVA_HOME's java.exe wins and nothing else needs saying, otherwise
// that the variables were written and the verdict.
std::wstring describeWrittenWithVerdict(const ConsoleJavaVerdict& verdict);

// That another program wrote a variable between the plan and the write, and
// the run planned again from its new value; empty when it did not.
std::wstring describeReplans(const ConfigurationOutcome& outcome);

// What makes an undo record unfit, in one sentence.
std::wstring describeRecordProblem(const RecordCheck& check);

// Why a variable was not restored, in one sentence.
std::wstring describeUndoFailure(const UndoneVariable& variable);

// The success text when every attempted write succeeded, otherwise which
// variables were written, which were not, and why, each cause said once.
std::wstring describeOutcome(const ConfigurationOutcome& outcome, RefusalAdvice advice = RefusalAdvice::inText);
