#include "InstallFlow.h"

#include "Texts.h"

namespace {

// The Tsinghua mirror first when the tool speaks Chinese, where Adoptium's
// servers are slow to reach.
bool chineseUi()
{
    return textLanguage() == TextLanguage::chinese;
}

bool folderCame(InstallOutcome outcome)
{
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
    result.exitCode = result.installed.exitCode();
    if (!folderCame(result.installed.outcome)) return result;
    configuration.folder = result.installed.home;
    result.configured = true;
    result.exitCode = runConfiguration(configuration, conversation);
    return result;
}
