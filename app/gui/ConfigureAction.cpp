#include "Actions.h"
#include "ClosestHomes.h"
#include "ConfigureFlow.h"
#include "ElevatedRun.h"
#include "RefusalDialog.h"
#include "ExitCodes.h"
#include "FolderInput.h"
#include "InstallAction.h"
#include "JdkChooser.h"
#include "JdkDiscovery.h"
#include "MainWindow.h"
#include "Messages.h"
#include "Texts.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Task-modal without an owner: every window of this thread stays disabled
// until the box is closed, so no second click can start meanwhile.
int showMessage(const std::wstring& message, UINT style)
{
    return MessageBoxW(nullptr, message.c_str(), text(IDS_CONFIGURE_CAPTION).c_str(), MB_TASKMODAL | style);
}

// The three ways on from a refused machine scope. Without task dialogs (an
// old common-controls library) the question is the one about administrator
// rights alone.
ElevationAnswer askHowToGoOn(const ConfigurationOutcome& refused, const RefusalOffer& offer)
{
    switch (askRefusalWay(describeOutcome(refused, RefusalAdvice::onButtons), offer)) {
    case RefusalWay::administrator:
        return ElevationAnswer::administrator;
    case RefusalWay::thisUser:
        return ElevationAnswer::thisUser;
    case RefusalWay::nothing:
        return ElevationAnswer::declined;
    case RefusalWay::unavailable:
        break;
    }
    const std::wstring question = describeOutcome(refused, RefusalAdvice::onButtons) + text(IDS_ELEVATION_QUESTION);
    const bool yes = showMessage(question, MB_YESNO | MB_ICONWARNING) == IDYES;
    return yes ? ElevationAnswer::administrator : ElevationAnswer::declined;
}

// The window asks and tells with message boxes.
class WindowConversation final : public ConfigureConversation {
public:
    explicit WindowConversation(MainWindow& window) : window_(window) {}

    void refuse(const std::wstring& reason) override { showMessage(reason, MB_OK | MB_ICONWARNING); }

    // The box shows what will be written before anything is.
    void useFolder(const std::wstring& folder) override { window_.setEditTextWide(folder); }

    // OK (the default) puts the home above into the box and configures it;
    // Cancel goes back.
    ProposalAnswer answerProposedHome(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        const std::wstring question = describeJdkFolder(folder, check) + text(IDS_JDK_HOME_ABOVE_CHOICE);
        if (showMessage(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return ProposalAnswer::writeNothing;
        window_.setEditTextWide(check.proposedHome);
        return ProposalAnswer::useProposedHome;
    }

    // Going back is the default: a typo and Enter must not write a broken
    // environment.
    bool acceptFailedFolderCheck(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        const std::wstring warning = describeJdkFolder(folder, check) + closestHomesNote(folder) +
                                     text(IDS_JDK_WARNING_CHOICE);
        return showMessage(warning, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING) == IDOK;
    }

    bool acceptJre(const std::wstring& folder) override
    {
        const std::wstring warning =
            describeJdkFolder(folder, {JdkFolderState::jreHome, {}}) + text(IDS_JDK_WARNING_CHOICE);
        return showMessage(warning, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING) == IDOK;
    }

    ElevationAnswer offerElevation(const ConfigurationOutcome& outcome, const RefusalOffer& offer) override
    {
        return askHowToGoOn(outcome, offer);
    }

    // What was found, then the question; the manual way comes after, as the alternative.
    JavaFirstAnswer offerJavaFirst(const ConfigurationOutcome&, const ConsoleJavaVerdict& verdict) override
    {
        const std::wstring question = text(IDS_VARIABLES_WRITTEN_BUT_CONSOLE_DIFFERS) +
                                      filledIn(text(IDS_JAVA_FIRST_FOUND), L"{file}", verdict.file) +
                                      describeConsoleNotes(verdict) + text(IDS_JAVA_FIRST_QUESTION) +
                                      text(IDS_JAVA_FIRST_MANUALLY);
        const bool yes = showMessage(question, MB_YESNO | MB_ICONWARNING) == IDYES;
        return yes ? JavaFirstAnswer::accepted : JavaFirstAnswer::declined;
    }

    ElevatedRun runElevated(const std::wstring& arguments) override
    {
        return ::runElevated(window_.handle(), arguments);
    }

    void reportOutcome(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict,
                       EnvironmentScope scope) override
    {
        const std::wstring scopeNote = scope == EnvironmentScope::user ? text(IDS_WRITTEN_FOR_THIS_USER) : L"";
        if (outcome.allSucceeded() && verdict) {
            showWritten(*verdict, scopeNote, describeReplans(outcome));
        } else {
            showMessage(scopeNote + describeOutcome(outcome), MB_OK | MB_ICONERROR);
        }
    }

    void reportElevated(const ElevatedRun& run, const std::optional<ConsoleJavaVerdict>& verdict) override
    {
        if (verdict) {
            showWritten(*verdict);
        } else {
            showMessage(describeElevatedFailure(run), MB_OK | MB_ICONERROR);
        }
    }

private:
    // The JDKs found on the machine that the user most likely meant, one a line.
    static std::wstring closestHomesNote(const std::wstring& folder)
    {
        const std::vector<std::wstring> closest = closestJdkFolders(folder, discoverJavaHomes(machineSources()), 3);
        if (closest.empty()) return std::wstring();
        std::wstring note = text(IDS_JDK_CLOSEST_HOMES);
        for (const std::wstring& home : closest) note += L"\n" + home;
        return note;
    }

    // Every variable written: plain success only when a new console will run
    // JAVA_HOME's java.exe; otherwise which folder wins instead, and why.
    // `replans` says, when another program wrote meanwhile, that the run
    // planned again around its change.
    static void showWritten(const ConsoleJavaVerdict& verdict, const std::wstring& scopeNote = std::wstring(),
                            const std::wstring& replans = std::wstring())
    {
        showMessage(scopeNote + describeWrittenWithVerdict(verdict) + (replans.empty() ? L"" : L"\n\n" + replans),
                    MB_OK | (verdict.javaHomeWins() ? 0 : MB_ICONWARNING));
    }

    static std::wstring describeElevatedFailure(const ElevatedRun& run)
    {
        if (!run.started) return filledIn(text(IDS_ELEVATION_NOT_STARTED), L"{code}", describeError(run.error));
        if (!run.exitCodeRead) return filledIn(text(IDS_ELEVATED_RESULT_UNKNOWN), L"{code}", describeError(run.error));
        switch (run.exitCode) {
        case exitcode::nothingWritten:
            return text(IDS_ELEVATED_STILL_REFUSED);
        case exitcode::shellUnavailable:
            return text(IDS_CAUSE_SHELL_UNAVAILABLE);
        case exitcode::partlyWritten:
            return text(IDS_ELEVATED_PARTLY_WRITTEN);
        default:
            break;
        }
        return filledIn(text(IDS_ELEVATED_FAILED), L"{code}", decimalText(run.exitCode));
    }

    MainWindow& window_;
};

// The chosen home goes into the box, so what is configured is what the box
// shows. The chooser's last row installs a new JDK, which configures itself.
std::optional<std::wstring> chooseAndShow(MainWindow& window, const std::vector<JavaHome>& homes)
{
    const ChosenHome chosen = chooseJavaHome(window.handle(), homes);
    if (chosen.download) installFromWindow(window);
    if (chosen.folder) window.setEditTextWide(*chosen.folder);
    return chosen.folder;
}

// An empty box is answered with the homes found on the machine, a folder
// without bin\java.exe that holds homes one level down (C:\Program Files\Java)
// with those homes; anything else goes to the configuration as typed.
// Nothing when the user cancelled or nothing was found.
std::optional<std::wstring> folderToConfigure(MainWindow& window)
{
    const std::wstring typed = window.getEditTextWide();
    if (isBlank(typed)) {
        const std::vector<JavaHome> found = discoverJavaHomes(machineSources());
        if (!found.empty()) return chooseAndShow(window, found);
        if (offerInstall()) installFromWindow(window);
        return std::nullopt;
    }
    const std::wstring pasted = pastedFolderInput(typed);
    if (checkJdkFolder(pasted).state != JdkFolderState::noJavaExe) return typed;
    const std::vector<JavaHome> below = javaHomesBelow(pasted, machineSources());
    if (below.empty()) return typed;
    return chooseAndShow(window, below);
}

}  // namespace

std::unique_ptr<ConfigureConversation> windowConversation(MainWindow& window)
{
    return std::make_unique<WindowConversation>(window);
}

void onConfigureClicked(MainWindow& window)
{
    const std::optional<std::wstring> folder = folderToConfigure(window);
    if (!folder) return;
    WindowConversation conversation(window);
    ConfigurationRequest request;
    request.folder = *folder;
    runConfiguration(request, conversation);
}
