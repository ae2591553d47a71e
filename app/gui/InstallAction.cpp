/*
 * Drives installing a JDK from the main window. It fetches the index's LTS releases on a worker
 * thread, lets the user pick a major in a task dialog, and installs it with a progress dialog.
 * When Program Files refuses, it offers the administrator, this-user or no way onward. A finished
 * install puts its home into the edit box and goes through runConfiguration like a typed folder,
 * with the environment scope switched to the user when the JDK went to the user's folder. Failures
 * become one box that lists each dropped source and why.
 */
#include "InstallAction.h"

#include "ConfigureFlow.h"
#include "ElevatedRun.h"
#include "ExitCodes.h"
#include "InstallFlow.h"
#include "InstallProgressDialog.h"
#include "MainWindow.h"
#include "MessagePump.h"
#include "Messages.h"
#include "NewProcessEnvironment.h"
#include "NumberText.h"
#include "ProgramWindowsDisabled.h"
#include "RefusalDialog.h"
#include "SystemLibraries.h"
#include "Texts.h"
#include "Unique.h"
#include "UserScopeForecast.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Task dialog button ids. Version radios take consecutive ids from 2000, so a radio's id minus
// 2000 is its index in the release list.
constexpr int installButton = 1001;
constexpr int firstVersionButton = 2000;

// Task-modal without an owner, as the window's other boxes.
void showMessage(const std::wstring& message, UINT style)
{
    MessageBoxW(nullptr, message.c_str(), text(IDS_INSTALL_CAPTION).c_str(), MB_TASKMODAL | style);
}

// Modal to the whole program like the refusal dialog; E_NOTIMPL without
// common controls 6.
HRESULT showTaskDialog(const TASKDIALOGCONFIG& config, int* button, int* radio)
{
    // Disables the program's windows for the task dialog's lifetime and re-enables them when the
    // scope ends.
    const ProgramWindowsDisabled modal(GetActiveWindow());
    return TaskDialogs().show(config, button, radio);
}

std::wstring outcomeLine(const InstallResult& result)
{
    // Each failure outcome maps to its own first line, with the URL, architecture, major or
    // archive problem filled in.
    switch (result.outcome) {
    case InstallOutcome::RefusedUrl: return filledIn(text(IDS_LINE_INSTALL_REFUSED_URL), L"{url}", result.refusedUrl);
    case InstallOutcome::NoBuild:
        return filledIn(filledIn(text(IDS_INSTALL_NO_BUILD), L"{arch}", result.architecture), L"{major}",
                        decimalText(static_cast<unsigned>(result.major)));
    case InstallOutcome::NoChecksum: return text(IDS_LINE_INSTALL_NO_CHECKSUM);
    case InstallOutcome::NothingDelivered: return text(IDS_LINE_INSTALL_NOTHING_DELIVERED);
    case InstallOutcome::NothingVerified: return text(IDS_LINE_INSTALL_NOTHING_VERIFIED);
    case InstallOutcome::ArchiveRefused:
        return filledIn(text(IDS_LINE_INSTALL_ARCHIVE_REFUSED), L"{problem}", archiveProblemText(result));
    case InstallOutcome::NeedsAdministrator: return text(IDS_INSTALL_NEEDS_ADMINISTRATOR);
    case InstallOutcome::Cancelled: return text(IDS_INSTALL_CANCELLED);
    case InstallOutcome::IndexUnavailable:
    case InstallOutcome::Installed:
    case InstallOutcome::AlreadyInstalled: break;
    }
    // IndexUnavailable, Installed and AlreadyInstalled share the no-index line; from showFailure
    // only IndexUnavailable can reach it, since folderCame keeps the other two away.
    return text(IDS_LINE_INSTALL_NO_INDEX);
}

// Only these two outcomes deliver a home folder to configure.
bool folderCame(const InstallResult& result)
{
    return result.outcome == InstallOutcome::Installed || result.outcome == InstallOutcome::AlreadyInstalled;
}

// A failure names every source tried and why it was dropped, in one box.
void showFailure(const InstallResult& result)
{
    // A cancel is reported alone, without the error icon or the source list.
    if (result.outcome == InstallOutcome::Cancelled) return showMessage(text(IDS_INSTALL_CANCELLED), MB_OK);
    showMessage(installFailureText(result), MB_OK | MB_ICONERROR);
}

std::wstring versionRow(const LtsRelease& release, bool newest)
{
    // Example: major 21 with a packaged size yields the row text with {major} as 21, {recommended}
    // filled only for the newest, and {size} in megabytes.
    std::wstring row = filledIn(text(IDS_INSTALL_VERSION_ROW), L"{major}", decimalText(static_cast<unsigned>(release.major)));
    row = filledIn(row, L"{recommended}", newest ? text(IDS_INSTALL_RECOMMENDED) : L"");
    return filledIn(row, L"{size}", megabytesText(release.packageSize));
}

// Shared between ltsReleases and the worker thread. The request is held by reference, which holds
// only because ltsReleases waits for the thread before returning.
struct LtsFetch {
    const InstallRequest& request;
    std::wstring architecture;
    std::vector<LtsRelease> releases;
    // Stays E_FAIL unless the worker writes the fetch's own result.
    HRESULT result = E_FAIL;
};

DWORD WINAPI fetchLts(void* parameter)
{
    LtsFetch& fetch = *static_cast<LtsFetch*>(parameter);
    fetch.result = fetchLtsReleases(fetch.request.policy.index, fetch.architecture, fetch.request.stallMilliseconds,
                                    fetch.releases);
    return 0;
}

// The index's LTS majors, asked on a thread of its own: on a slow network
// the index takes seconds to answer, and meanwhile the window, disabled as
// under a box and showing the wait cursor, keeps painting instead of hanging.
HRESULT ltsReleases(const InstallRequest& request, std::vector<LtsRelease>& releases)
{
    // The architecture is read once here, on the calling thread, and passed to the fetch.
    LtsFetch fetch{request, machineArchitecture(), {}, E_FAIL};
    const UniqueHandleKernel worker(CreateThread(nullptr, 0, fetchLts, &fetch, 0, nullptr));
    if (!worker) return HRESULT_FROM_WIN32(GetLastError());
    {
        const ProgramWindowsDisabled modal(GetActiveWindow());
        // The previous cursor is kept so that it can be restored once the wait ends.
        const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        const bool ended = waitDispatchingMessages(worker.get());
        SetCursor(before);
        // The fetch writes into `fetch`: it must end before `fetch` does.
        if (!ended) WaitForSingleObject(worker.get(), INFINITE);
    }
    // Read only after the worker has ended, so nothing writes these releases anymore.
    releases = std::move(fetch.releases);
    return fetch.result;
}

// The major to install: the newest preselected. Nothing when the user
// cancelled or the index gave no list, which is then said.
std::optional<int> chooseVersion(const InstallRequest& request)
{
    std::vector<LtsRelease> releases;
    // A failed fetch and an empty list are told apart: the first reports the error code, the
    // second the machine architecture.
    if (const HRESULT asked = ltsReleases(request, releases); FAILED(asked)) {
        showMessage(filledIn(text(IDS_INSTALL_NO_INDEX), L"{code}", describeError(asked)), MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    if (releases.empty()) {
        showMessage(filledIn(text(IDS_INSTALL_NO_LTS), L"{arch}", machineArchitecture()), MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    std::vector<std::wstring> rows;
    // The first release gets the recommended mark, and the default radio below selects the same
    // first row.
    for (const LtsRelease& release : releases) rows.push_back(versionRow(release, rows.empty()));
    std::vector<TASKDIALOG_BUTTON> radios;
    // rows is not changed after this loop, so the c_str pointers stay valid while the dialog
    // shows.
    for (size_t i = 0; i < rows.size(); ++i) radios.push_back({firstVersionButton + static_cast<int>(i), rows[i].c_str()});
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
    const std::wstring caption = text(IDS_INSTALL_CAPTION);
    const std::wstring instruction = text(IDS_INSTALL_VERSION_INSTRUCTION);
    const std::wstring content = text(IDS_INSTALL_VERSION_CONTENT);
    config.pszWindowTitle = caption.c_str();
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    config.cRadioButtons = static_cast<UINT>(radios.size());
    config.pRadioButtons = radios.data();
    config.nDefaultRadioButton = firstVersionButton;
    int button = 0;
    int radio = 0;
    if (FAILED(showTaskDialog(config, &button, &radio))) {
        showMessage(text(IDS_INSTALL_UNAVAILABLE), MB_OK | MB_ICONWARNING);
        return std::nullopt;
    }
    // Cancel, Esc or no radio reported leaves button other than IDOK or radio below 2000, and
    // nothing is installed.
    if (button != IDOK || radio < firstVersionButton) return std::nullopt;
    // Example: radio 2001 selects releases[1].
    return releases[static_cast<size_t>(radio - firstVersionButton)].major;
}

// As administrator: the command line's install of the same major, then the
// verdict judged here as after an elevated configuration. Its code 2 says
// that Program Files refused the JDK once more.
void installElevated(MainWindow& window, int major, ConfigureConversation& conversation)
{
    // For major 21 the elevated process runs with "--install 21 --quiet".
    const ElevatedRun run =
        runElevated(window.handle(), L"--install " + decimalText(static_cast<unsigned>(major)) + L" --quiet");
    if (run.started && run.exitCodeRead && run.exitCode == exitcode::nothingWritten) {
        return showMessage(text(IDS_INSTALL_ELEVATED_STILL_REFUSED), MB_OK | MB_ICONERROR);
    }
    std::optional<ConsoleJavaVerdict> verdict;
    // Only these two exit codes mean the variables were written; any other leaves the verdict
    // empty, so reportElevated shows the failure instead.
    const bool wroteAll = run.started && run.exitCodeRead &&
                          (run.exitCode == exitcode::allWritten || run.exitCode == exitcode::otherJavaRuns);
    // The new console's java is judged here, after the elevated process has ended.
    if (wroteAll) verdict = checkNewConsoleJava();
    conversation.reportElevated(run, verdict);
}

// Program Files refused the JDK: the configuration's three ways. "This
// user" installs into the user's .jdks and configures the user scope.
std::optional<InstallResult> goOnAfterRefusal(MainWindow& window, InstallRequest& request,
                                              ConfigurationRequest& configuration)
{
    RefusalOffer offer;
    offer.machineJava = machineJavaAheadOfUser(readEnvironmentSources());
    switch (askRefusalWay(text(IDS_INSTALL_NEEDS_ADMINISTRATOR), offer)) {
    case RefusalWay::administrator:
        // The WindowConversation made here lives until the end of this full expression, long
        // enough for the report.
        installElevated(window, request.major, *windowConversation(window));
        return std::nullopt;
    case RefusalWay::thisUser:
        // Both scopes change through the caller's references, so the configuration that follows
        // the retried install writes the user scope.
        request.scope = InstallScope::User;
        configuration.scope = EnvironmentScope::user;
        // The retry's result goes back to installFromWindow like the first try's, and may itself
        // be a failure.
        return installWithProgress(request);
    // Without task dialogs the refusal is only reported, and nothing is installed.
    case RefusalWay::unavailable:
        showMessage(text(IDS_INSTALL_NEEDS_ADMINISTRATOR), MB_OK | MB_ICONWARNING);
        break;
    case RefusalWay::nothing:
        break;
    }
    return std::nullopt;
}

}  // namespace

std::wstring installFailureText(const InstallResult& result)
{
    std::wstring failure = outcomeLine(result);
    bool listed = false;
    for (const SourceAttempt& attempt : result.attempts) {
        // Sources that were not dropped are skipped; the heading is added once, before the first
        // dropped source.
        if (attempt.reason == DropReason::None) continue;
        if (!listed) failure += text(IDS_INSTALL_FAILED_SOURCES);
        listed = true;
        std::wstring line = filledIn(text(IDS_INSTALL_SOURCE_LINE), L"{source}", sourceName(attempt.source));
        line = filledIn(line, L"{url}", attempt.source.url);
        failure += filledIn(line, L"{reason}", dropReasonText(attempt));
    }
    // The closing line that nothing was written ends every failure text.
    return failure + text(IDS_INSTALL_NOTHING_WRITTEN);
}

bool offerInstall()
{
    // With command links, the text after the newline shows as the link's smaller note.
    const std::wstring link = text(IDS_INSTALL_OFFER) + L"\n" + text(IDS_INSTALL_OFFER_NOTE);
    const std::wstring caption = text(IDS_CONFIGURE_CAPTION);
    const std::wstring warning = text(IDS_NO_JDK_FOUND);
    const TASKDIALOG_BUTTON buttons[] = {{installButton, link.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = warning.c_str();
    config.cButtons = ARRAYSIZE(buttons);
    config.pButtons = buttons;
    config.nDefaultButton = installButton;
    int chosen = 0;
    // Close, Esc and the close box all yield false; only the install link yields true.
    if (SUCCEEDED(showTaskDialog(config, &chosen, nullptr))) return chosen == installButton;
    // Without task dialogs there is no install link, so only the warning is shown and nothing is
    // installed.
    MessageBoxW(nullptr, warning.c_str(), caption.c_str(), MB_TASKMODAL | MB_OK | MB_ICONWARNING);
    return false;
}

void installFromWindow(MainWindow& window)
{
    // The major in the request is replaced by the chosen one before anything is installed.
    InstallRequest request = installRequestFor(0, false, std::wstring(), std::wstring());
    const std::optional<int> major = chooseVersion(request);
    if (!major) return;
    request.major = *major;
    ConfigurationRequest configuration;
    std::optional<InstallResult> result = installWithProgress(request);
    if (!result) return showMessage(text(IDS_INSTALL_UNAVAILABLE), MB_OK | MB_ICONWARNING);
    // Program Files refused: the result becomes the this-user retry's, or nothing when the
    // administrator way reported itself or the user gave up.
    if (result->outcome == InstallOutcome::NeedsAdministrator) {
        result = goOnAfterRefusal(window, request, configuration);
        if (!result) return;
    }
    if (!folderCame(*result)) return showFailure(*result);
    // The box shows what is configured, as for a chosen home; then the very
    // road a typed folder takes.
    window.setEditTextWide(result->home);
    // The scope here is the default unless the refusal path switched it to the user.
    configuration.folder = result->home;
    runConfiguration(configuration, *windowConversation(window));
}
