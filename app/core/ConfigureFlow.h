#pragma once
// The one road of a configuration, for the window and the command line alike:
// the input checks, the folder check, the writes, what a new console will
// run, and the offer to try again as administrator. A front end supplies only
// how it asks and how it tells: the window with boxes, the command line with
// its flags and lines.

#include "Configuration.h"
#include "ConsoleCheck.h"
#include "FolderInput.h"
#include "JdkCheck.h"
#include "PreviewConfiguration.h"

#include <windows.h>

#include <optional>
#include <string>

// What became of a run of this executable as administrator.
struct ElevatedRun {
    // False when it could not be started; `error` then says why
    // (HRESULT_FROM_WIN32(ERROR_CANCELLED): the user declined the elevation prompt).
    bool started = false;
    HRESULT error = S_OK;
    // False when the run ended but its exit code could not be read: then
    // nothing is known of what it wrote.
    bool exitCodeRead = false;
    DWORD exitCode = 0;
};

// A bin folder or a java.exe is never written as it is: no PATH made of it
// can work.
enum class ProposalAnswer { useProposedHome, writeNothing };

enum class ElevationAnswer {
    // This front end never offers another way: the flow tells the outcome as it is.
    notOffered,
    // Offered with the outcome, and declined: nothing more to tell.
    declined,
    // Try again as administrator.
    administrator,
    // Configure the current user's environment instead, which needs no rights.
    thisUser,
};

// What the ways on from a refused machine scope can offer, known before any
// of them is taken.
struct RefusalOffer {
    // False for the step that puts Java first: a user PATH can never come first.
    bool thisUser = true;
    // The machine PATH's java program that would still run after "this user
    // only"; nothing when none would.
    std::optional<std::wstring> machineJava;
};

enum class JavaFirstAnswer {
    notOffered,
    // Asked with the outcome, and declined: nothing more to tell.
    declined,
    accepted,
};

class ConfigureConversation {
public:
    virtual ~ConfigureConversation() = default;

    // Nothing can be written, for `reason`.
    virtual void refuse(const std::wstring& reason) = 0;
    // The folder that will be written, once it is absolute.
    virtual void useFolder(const std::wstring& folder) = 0;
    // `folder` is a JDK's bin folder or its java.exe; check.proposedHome is
    // the JDK home above it.
    virtual ProposalAnswer answerProposedHome(const std::wstring& folder, const JdkFolderCheck& check) = 0;
    // `folder` holds no bin\java.exe: true to write it all the same.
    virtual bool acceptFailedFolderCheck(const std::wstring& folder, const JdkFolderCheck& check) = 0;
    // `folder` is a JRE home (no javac.exe): true to write it all the same.
    virtual bool acceptJre(const std::wstring& folder) = 0;
    // The machine scope refused a write. A front end that offers to try
    // again as administrator shows the outcome with its question.
    virtual ElevationAnswer offerElevation(const ConfigurationOutcome& outcome, const RefusalOffer& offer) = 0;
    // Starts this executable as administrator with `arguments` and waits for it.
    virtual ElevatedRun runElevated(const std::wstring& arguments) = 0;
    // Every variable written, but an earlier machine PATH entry holds another
    // java: a front end that asks whether to put Java first shows the outcome
    // and the verdict with its question.
    virtual JavaFirstAnswer offerJavaFirst(const ConfigurationOutcome& outcome, const ConsoleJavaVerdict& verdict) = 0;
    // `verdict` is there when JAVA_HOME was written; `scope` is the scope written.
    virtual void reportOutcome(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict,
                               EnvironmentScope scope) = 0;
    // `verdict` is there when the elevated run wrote every variable and read
    // them back.
    virtual void reportElevated(const ElevatedRun& run, const std::optional<ConsoleJavaVerdict>& verdict) = 0;
};

// Configures the request's folder as the conversation decides and returns
// the command line's exit code for it.
int runConfiguration(const ConfigurationRequest& request, ConfigureConversation& conversation);

// A dry run of runConfiguration: the same checks and refusals with the same
// exit codes (1, 5, 8), then `preview` instead of the writes. 13 when the
// real run would write something; otherwise the real run's own code (0, 6,
// 2 without the rights to write, 3, 4).
int previewConfiguration(const ConfigurationRequest& request, ConfigureConversation& conversation,
                         std::optional<ConfigurationPreview>& preview);

// The exit code for a configuration that ran: 3, 2, 4, 6 or 0, in that
// order; an undo record that could not be made current counts as 4. Only writes that were made or refused count: a variable that
// already held its value is neither written nor refused.
int exitCodeFor(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict);
