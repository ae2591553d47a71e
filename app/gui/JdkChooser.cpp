/*
 * Chooses the Java home to configure. preselectedHome favours the JDK that the machine JAVA_HOME
 * already names. chooseJavaHome shows the list with that row selected and maps the answer to a
 * folder, a download request or nothing. Where the list cannot be shown, it falls back to
 * offerOneHome, a message box about a single home. describeHome builds that box's line and puts a
 * placeholder text in place of unknown fields.
 */
#include "JdkChooser.h"

#include "HomeListDialog.h"
#include "Messages.h"
#include "Texts.h"

namespace {

std::wstring orUnknown(const std::wstring& value)
{
    return value.empty() ? text(IDS_CHOOSER_UNKNOWN) : value;
}

// "JDK 17.0.10（Eclipse Adoptium，x64）  C:\Program Files\Java\jdk-17"
std::wstring describeHome(const JavaHome& home)
{
    const std::wstring arch = home.release.arch == JavaArch::unknown ? text(IDS_CHOOSER_UNKNOWN)
                                                                     : archName(home.release.arch);
    std::wstring line = filledIn(text(IDS_CHOOSER_HOME_LINE), L"{version}", orUnknown(home.release.version));
    line = filledIn(filledIn(line, L"{vendor}", orUnknown(home.release.vendor)), L"{arch}", arch);
    // The kind prefix goes in front of the filled line, and the folder is filled in last.
    line = std::wstring(home.kind == JavaKind::jdk ? L"JDK " : L"JRE ") + filledIn(line, L"{folder}", home.folder);
    if (home.perUser) line += text(IDS_CHOOSER_PER_USER);
    return line;
}

// A JDK the machine scope can use: not a JRE, not in a user's profile.
bool suitsTheMachine(const JavaHome& home)
{
    return home.kind == JavaKind::jdk && !home.perUser && !home.otherProfile;
}

}  // namespace

const JavaHome* preselectedHome(const std::vector<JavaHome>& homes)
{
    for (const JavaHome& home : homes) {
        // Only the first home whose sources include the machine JAVA_HOME and that suits the
        // machine scope.
        if ((home.sources & javasource::machineJavaHome) && suitsTheMachine(home)) return &home;
    }
    return firstEligibleJdk(homes, 0, false);
}

ChosenHome chooseJavaHome(HWND owner, const std::vector<JavaHome>& homes)
{
    // An empty list yields neither a folder nor a download. This also guards offerOneHome, which
    // requires a non-empty list.
    if (homes.empty()) return {};
    const JavaHome* preselected = preselectedHome(homes);
    std::optional<size_t> row;
    // The row is the pointer's offset into homes; preselectedHome returns a pointer into this same
    // vector.
    if (preselected) row = static_cast<size_t>(preselected - homes.data());
    const HomeListChoice choice = askHomeFromList(owner, homes, row);
    switch (choice.answer) {
    case HomeListAnswer::chosen:
        return {homes[choice.index].folder};
    case HomeListAnswer::download:
        return {std::nullopt, true};
    case HomeListAnswer::cancelled:
        return {};
    case HomeListAnswer::unavailable:
        break;
    }
    // Reached only when the list is unavailable: the message box offers one home, and Cancel there
    // gives nothing.
    return {offerOneHome(homes)};
}

OfferedHome offeredHome(const std::vector<JavaHome>& homes)
{
    const JavaHome* preselected = preselectedHome(homes);
    // With no preselected home, the first home is offered even if it is a JRE or per-user; this is
    // why homes must not be empty.
    const JavaHome& home = preselected ? *preselected : homes.front();
    return {home.folder, filledIn(text(IDS_CHOOSER_ONE_HOME), L"{home}", describeHome(home))};
}

// Task-modal without an owner, as the window's other boxes: every window of
// this thread stays disabled until it is answered.
std::optional<std::wstring> offerOneHome(const std::vector<JavaHome>& homes)
{
    const OfferedHome offered = offeredHome(homes);
    const int answer = MessageBoxW(nullptr, offered.question.c_str(), text(IDS_CHOOSER_TITLE).c_str(),
                                   MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
    if (answer != IDOK) return std::nullopt;
    return offered.folder;
}
