/*
 * Runs an install for the command line and reports it in lines. installAndConfigureJdk builds the
 * install and configuration requests from the options and passes them, with a command-line
 * conversation, to installAndConfigure. It then copies the run's exit code into the configured
 * result. writeText reports each dropped source, then either why nothing was written or the
 * installed line followed by the configuration's own report. ProgressLines takes the install
 * library's step and progress callbacks and turns them into lines on the error stream.
 */
#include "InstallCommand.h"

#include "CommandCommon.h"
#include "Messages.h"
#include "TextConversion.h"
#include "Texts.h"

namespace {

std::wstring droppedLine(const SourceAttempt& attempt)
{
    std::wstring line = filledIn(text(IDS_LINE_SOURCE_DROPPED), L"{source}", sourceName(attempt.source));
    line = filledIn(line, L"{url}", attempt.source.url);
    return filledIn(line, L"{reason}", dropReasonText(attempt));
}

std::wstring majorList(const std::vector<int>& majors)
{
    std::wstring list;
    // Joins with ", " only between entries, so {17, 21} gives "17, 21"; an empty list gives the
    // found-none text instead of an empty string.
    for (int major : majors) list += (list.empty() ? L"" : L", ") + decimalText(major);
    return list.empty() ? text(IDS_LINE_FOUND_NONE) : list;
}

std::wstring failureLine(const InstalledJdk& installed)
{
    const InstallResult& result = installed.run.installed;
    switch (result.outcome) {
    case InstallOutcome::RefusedUrl: return filledIn(text(IDS_LINE_INSTALL_REFUSED_URL), L"{url}", result.refusedUrl);
    case InstallOutcome::NoBuild: {
        // A major of 0 asks for the newest LTS, so the version shown is the option::ltsJdk text
        // rather than "0".
        const std::wstring version = installed.major ? decimalText(installed.major) : option::ltsJdk;
        return filledIn(filledIn(filledIn(text(IDS_LINE_INSTALL_NO_BUILD), L"{arch}", result.architecture), L"{version}",
                                 version),
                        L"{majors}", majorList(result.majorsWithBuild));
    }
    case InstallOutcome::NoChecksum: return text(IDS_LINE_INSTALL_NO_CHECKSUM);
    case InstallOutcome::NothingDelivered: return text(IDS_LINE_INSTALL_NOTHING_DELIVERED);
    case InstallOutcome::NothingVerified: return text(IDS_LINE_INSTALL_NOTHING_VERIFIED);
    case InstallOutcome::ArchiveRefused:
        return filledIn(text(IDS_LINE_INSTALL_ARCHIVE_REFUSED), L"{problem}", archiveProblemText(result));
    case InstallOutcome::NeedsAdministrator: return text(IDS_LINE_INSTALL_NEEDS_ADMINISTRATOR);
    case InstallOutcome::Cancelled: return text(IDS_LINE_INSTALL_CANCELLED);
    // These three outcomes leave the switch and share the no-index line below.
    case InstallOutcome::IndexUnavailable:
    case InstallOutcome::Installed:
    case InstallOutcome::AlreadyInstalled: break;
    }
    return text(IDS_LINE_INSTALL_NO_INDEX);
}

std::wstring installedLine(const InstallResult& result)
{
    const std::wstring pattern =
        text(result.outcome == InstallOutcome::AlreadyInstalled ? IDS_LINE_ALREADY_INSTALLED : IDS_LINE_INSTALLED);
    // javaVersion is converted from UTF-8 before it fills {version}, and the home folder fills
    // {folder}.
    return filledIn(filledIn(pattern, L"{version}", toWide(result.javaVersion, CP_UTF8)), L"{folder}", result.home);
}

}  // namespace

void ProgressLines::onStep(InstallStep step, const DownloadSource* source)
{
    step_ = step;
    // Each new step restarts the count of tenths shown, so download and unpack each get their own
    // run of percent lines.
    tenthsShown_ = 0;
    switch (step) {
    case InstallStep::Index: output_.writeLine(text(IDS_LINE_INSTALL_INDEX)); break;
    case InstallStep::Download:
        output_.writeLine(filledIn(text(IDS_LINE_INSTALL_DOWNLOAD), L"{source}", source ? sourceName(*source) : L"-"));
        break;
    case InstallStep::Verify: output_.writeLine(text(IDS_LINE_INSTALL_VERIFY)); break;
    case InstallStep::Unpack: output_.writeLine(text(IDS_LINE_INSTALL_UNPACK)); break;
    }
}

void ProgressLines::onProgress(uint64_t done, uint64_t total, uint64_t)
{
    // Only download and unpack report percentages, and a total of 0 returns early so the division
    // below never divides by zero.
    if (total == 0 || (step_ != InstallStep::Download && step_ != InstallStep::Unpack)) return;
    // Capped at 10 once done reaches or passes total; for example, done 45 of total 100 gives 4
    // tenths, printed as 40 percent.
    const uint64_t tenths = done >= total ? 10 : done * 10 / total;
    // A line is written only when a higher tenth is reached, so repeated callbacks within the same
    // tenth print nothing.
    if (tenths <= tenthsShown_) return;
    tenthsShown_ = tenths;
    const std::wstring pattern =
        step_ == InstallStep::Download ? text(IDS_LINE_INSTALL_DOWNLOADED) : text(IDS_LINE_INSTALL_UNPACKED);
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
    // force is false, so an install never answers the folder check on the user's behalf; what the
    // flow tells is collected in installed.configured.
    const auto conversation = commandLineConversation(installed.configured, false);
    installed.run = installAndConfigure(request, progress, configuration, *conversation);
    // Copied so that installed.configured holds the same exit code as the whole run.
    installed.configured.exitCode = installed.run.exitCode;
    return installed;
}

void writeText(CommandOutput& output, const InstalledJdk& installed)
{
    const InstallResult& result = installed.run.installed;
    // Every dropped source gets a line, whether or not a later source succeeded.
    for (const SourceAttempt& attempt : result.attempts) {
        if (attempt.reason != DropReason::None) output.writeLine(droppedLine(attempt));
    }
    // Without a configuration, only the failure reason and the nothing-written line appear; the
    // configuration report is skipped.
    if (!installed.run.configured) {
        output.writeLine(failureLine(installed));
        output.writeLine(text(IDS_LINE_INSTALL_NOTHING_WRITTEN));
        return;
    }
    output.writeLine(installedLine(result));
    writeText(output, installed.configured);
}

int runInstall(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    // Progress has its own output on the error stream, silenced by --quiet just like the report.
    ProgressLines progress(options.quiet);
    const InstalledJdk installed = installAndConfigureJdk(options, progress);
    writeText(output, installed);
    return finished(output, installed.run.exitCode);
}
