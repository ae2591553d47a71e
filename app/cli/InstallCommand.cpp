#include "InstallCommand.h"

#include "CliTexts.h"
#include "CommandCommon.h"
#include "Messages.h"
#include "TextConversion.h"

namespace {

std::wstring withCode(const wchar_t* pattern, HRESULT code)
{
    return filledIn(pattern, L"{code}", describeError(code));
}

std::wstring dropReason(const SourceAttempt& attempt)
{
    switch (attempt.reason) {
    case DropReason::RefusedUrl: return strings::reasonRefusedUrl;
    case DropReason::NetworkFailure: return withCode(strings::reasonNetwork, attempt.result);
    case DropReason::HttpStatus:
        return filledIn(strings::reasonHttpStatus, L"{status}", decimalText(attempt.httpStatus));
    case DropReason::Stalled: return strings::reasonStalled;
    case DropReason::Cancelled: return strings::reasonCancelled;
    case DropReason::LocalFile: return withCode(strings::reasonLocalFile, attempt.result);
    case DropReason::EmptyBody: return strings::reasonEmptyBody;
    case DropReason::HtmlPage: return strings::reasonHtmlPage;
    case DropReason::SizeMismatch: return strings::reasonSize;
    case DropReason::ChecksumMismatch: return strings::reasonChecksum;
    case DropReason::None: break;
    }
    return std::wstring();
}

std::wstring droppedLine(const SourceAttempt& attempt)
{
    std::wstring line = filledIn(strings::lineSourceDropped, L"{source}", attempt.source.name);
    line = filledIn(line, L"{url}", attempt.source.url);
    return filledIn(line, L"{reason}", dropReason(attempt));
}

std::wstring archiveProblem(const InstallResult& result)
{
    switch (result.archiveProblem) {
    case ArchiveProblem::DiskSpace: return strings::problemDiskSpace;
    case ArchiveProblem::TargetHoldsOther: return strings::problemTargetHoldsOther;
    case ArchiveProblem::WriteFailed: return withCode(strings::problemWriteFailed, result.result);
    default: return strings::problemContent;
    }
}

std::wstring majorList(const std::vector<int>& majors)
{
    std::wstring list;
    for (int major : majors) list += (list.empty() ? L"" : L", ") + decimalText(major);
    return list.empty() ? strings::lineFoundNone : list;
}

std::wstring failureLine(const InstalledJdk& installed)
{
    const InstallResult& result = installed.run.installed;
    switch (result.outcome) {
    case InstallOutcome::RefusedUrl: return filledIn(strings::lineInstallRefusedUrl, L"{url}", result.refusedUrl);
    case InstallOutcome::NoBuild: {
        const std::wstring version = installed.major ? decimalText(installed.major) : option::ltsJdk;
        return filledIn(filledIn(filledIn(strings::lineInstallNoBuild, L"{arch}", result.architecture), L"{version}",
                                 version),
                        L"{majors}", majorList(result.majorsWithBuild));
    }
    case InstallOutcome::NoChecksum: return strings::lineInstallNoChecksum;
    case InstallOutcome::NothingDelivered: return strings::lineInstallNothingDelivered;
    case InstallOutcome::NothingVerified: return strings::lineInstallNothingVerified;
    case InstallOutcome::ArchiveRefused:
        return filledIn(strings::lineInstallArchiveRefused, L"{problem}", archiveProblem(result));
    case InstallOutcome::NeedsAdministrator: return strings::lineInstallNeedsAdministrator;
    case InstallOutcome::Cancelled: return strings::lineInstallCancelled;
    case InstallOutcome::IndexUnavailable:
    case InstallOutcome::Installed:
    case InstallOutcome::AlreadyInstalled: break;
    }
    return strings::lineInstallNoIndex;
}

std::wstring installedLine(const InstallResult& result)
{
    const wchar_t* pattern =
        result.outcome == InstallOutcome::AlreadyInstalled ? strings::lineAlreadyInstalled : strings::lineInstalled;
    return filledIn(filledIn(pattern, L"{version}", toWide(result.javaVersion, CP_UTF8)), L"{folder}", result.home);
}

}  // namespace

void ProgressLines::onStep(InstallStep step, const DownloadSource* source)
{
    step_ = step;
    tenthsShown_ = 0;
    switch (step) {
    case InstallStep::Index: output_.writeLine(strings::lineInstallIndex); break;
    case InstallStep::Download:
        output_.writeLine(filledIn(strings::lineInstallDownload, L"{source}", source ? source->name : L"-"));
        break;
    case InstallStep::Verify: output_.writeLine(strings::lineInstallVerify); break;
    case InstallStep::Unpack: output_.writeLine(strings::lineInstallUnpack); break;
    }
}

void ProgressLines::onProgress(uint64_t done, uint64_t total, uint64_t)
{
    if (total == 0 || (step_ != InstallStep::Download && step_ != InstallStep::Unpack)) return;
    const uint64_t tenths = done >= total ? 10 : done * 10 / total;
    if (tenths <= tenthsShown_) return;
    tenthsShown_ = tenths;
    const wchar_t* pattern =
        step_ == InstallStep::Download ? strings::lineInstallDownloaded : strings::lineInstallUnpacked;
    output_.writeLine(filledIn(pattern, L"{percent}", decimalText(static_cast<unsigned long>(tenths * 10))));
}

InstalledJdk installAndConfigureJdk(const CommandLineOptions& options, InstallProgress& progress)
{
    InstalledJdk installed;
    installed.major = options.jdkMajor;
    const InstallRequest request =
        installRequestFor(static_cast<int>(options.jdkMajor), options.user, options.mirror, options.index);
    ConfigurationRequest configuration;
    configuration.scope = scopeOf(options);
    configuration.javaFirst = options.javaFirst;
    const auto conversation = commandLineConversation(installed.configured, false);
    installed.run = installAndConfigure(request, progress, configuration, *conversation);
    installed.configured.exitCode = installed.run.exitCode;
    return installed;
}

void writeText(CommandOutput& output, const InstalledJdk& installed)
{
    const InstallResult& result = installed.run.installed;
    for (const SourceAttempt& attempt : result.attempts) {
        if (attempt.reason != DropReason::None) output.writeLine(droppedLine(attempt));
    }
    if (!installed.run.configured) {
        output.writeLine(failureLine(installed));
        output.writeLine(strings::lineInstallNothingWritten);
        return;
    }
    output.writeLine(installedLine(result));
    writeText(output, installed.configured);
}

int runInstall(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    ProgressLines progress(options.quiet);
    const InstalledJdk installed = installAndConfigureJdk(options, progress);
    writeText(output, installed);
    return finished(output, installed.run.exitCode);
}
