/*
 * Joins a JDK installation to the configuration flow and turns what an installation reports into
 * display text. installRequestFor builds the request from the options, the stored install policy
 * and the interface language. installAndConfigure runs the installation first. Only when a JDK
 * folder results does it pass that folder on to runConfiguration. The text helpers map drop
 * reasons and archive problems to localized strings and fill in error codes where a result carries
 * one.
 */
#include "InstallFlow.h"

#include "Messages.h"
#include "NumberText.h"
#include "Texts.h"

namespace {

// The Tsinghua mirror first when the tool speaks Chinese, where Adoptium's
// servers are slow to reach.
bool chineseUi()
{
    return textLanguage() == TextLanguage::chinese;
}

std::wstring withCode(const std::wstring& pattern, HRESULT code)
{
    // The {code} placeholder in the pattern is replaced by the text describeError gives for the
    // HRESULT.
    return filledIn(pattern, L"{code}", describeError(code));
}

bool folderCame(InstallOutcome outcome)
{
    // An installation that was already present counts as well: its folder is configured just like
    // a new one.
    return outcome == InstallOutcome::Installed || outcome == InstallOutcome::AlreadyInstalled;
}

}  // namespace

InstallRequest installRequestFor(int major, bool user, const std::wstring& mirrorOption,
                                 const std::wstring& indexOption)
{
    InstallRequest request;
    request.major = major;
    request.scope = user ? InstallScope::User : InstallScope::Machine;
    request.mirrorOption = mirrorOption;
    request.indexOption = indexOption;
    request.policy = readInstallPolicy();
    request.chineseUi = chineseUi();
    return request;
}

InstallAndConfigure installAndConfigure(const InstallRequest& request, InstallProgress& progress,
                                        ConfigurationRequest configuration, ConfigureConversation& conversation)
{
    InstallAndConfigure result;
    result.installed = installJdk(request, progress);
    // This install exit code stands whenever no folder came, and the configuration is then never
    // run.
    result.exitCode = result.installed.exitCode();
    if (!folderCame(result.installed.outcome)) return result;
    // The request's own folder is replaced by the installed JDK's home, so the configuration
    // always writes what was installed.
    configuration.folder = result.installed.home;
    result.configured = true;
    result.exitCode = runConfiguration(configuration, conversation);
    return result;
}

std::wstring sourceName(const DownloadSource& source)
{
    return source.kind == SourceKind::Tsinghua ? text(IDS_SOURCE_TSINGHUA) : source.name;
}

std::wstring dropReasonText(const SourceAttempt& attempt)
{
    switch (attempt.reason) {
    case DropReason::RefusedUrl: return text(IDS_REASON_REFUSED_URL);
    case DropReason::NetworkFailure: return withCode(text(IDS_REASON_NETWORK), attempt.result);
    case DropReason::HttpStatus:
        return filledIn(text(IDS_REASON_HTTP_STATUS), L"{status}", decimalText(attempt.httpStatus));
    case DropReason::Stalled: return text(IDS_REASON_STALLED);
    case DropReason::Cancelled: return text(IDS_REASON_CANCELLED);
    case DropReason::LocalFile: return withCode(text(IDS_REASON_LOCAL_FILE), attempt.result);
    case DropReason::EmptyBody: return text(IDS_REASON_EMPTY_BODY);
    case DropReason::HtmlPage: return text(IDS_REASON_HTML_PAGE);
    case DropReason::SizeMismatch: return text(IDS_REASON_SIZE);
    case DropReason::ChecksumMismatch: return text(IDS_REASON_CHECKSUM);
    case DropReason::None: break;
    }
    // None, and any value outside the cases, gives an empty text.
    return std::wstring();
}

std::wstring archiveProblemText(const InstallResult& result)
{
    switch (result.archiveProblem) {
    case ArchiveProblem::DiskSpace: return text(IDS_PROBLEM_DISK_SPACE);
    case ArchiveProblem::TargetHoldsOther: return text(IDS_PROBLEM_TARGET_HOLDS_OTHER);
    case ArchiveProblem::WriteFailed: return withCode(text(IDS_PROBLEM_WRITE_FAILED), result.result);
    // Every other archive problem is shown as refused content.
    default: return text(IDS_PROBLEM_CONTENT);
    }
}
