#include "JdkChooser.h"

#include "Messages.h"
#include "SystemLibraries.h"
#include "WindowTexts.h"

#include <commctrl.h>

namespace {

// Radio button ids: this plus the home's index.
constexpr int firstHomeId = 1000;

bool showTaskDialog(const TASKDIALOGCONFIG& config, int& button, int& radio)
{
    return SUCCEEDED(TaskDialogs().show(config, &button, &radio));
}

std::wstring orUnknown(const std::wstring& value)
{
    return value.empty() ? strings::chooserUnknown : value;
}

// "JDK 17.0.10（Eclipse Adoptium，x64）  C:\Program Files\Java\jdk-17"
std::wstring describeHome(const JavaHome& home)
{
    const std::wstring arch = home.release.arch == JavaArch::unknown ? strings::chooserUnknown
                                                                     : archName(home.release.arch);
    std::wstring text = std::wstring(home.kind == JavaKind::jdk ? L"JDK " : L"JRE ") +
                        orUnknown(home.release.version) + L"（" + orUnknown(home.release.vendor) + L"，" + arch +
                        L"）  " + home.folder;
    if (home.perUser) text += strings::chooserPerUser;
    return text;
}

}  // namespace

std::optional<std::wstring> chooseJavaHome(HWND owner, const std::vector<JavaHome>& homes)
{
    if (homes.empty()) return std::nullopt;

    std::vector<std::wstring> texts;
    for (const JavaHome& home : homes) texts.push_back(describeHome(home));
    std::vector<TASKDIALOG_BUTTON> radios;
    for (size_t index = 0; index < homes.size(); ++index) {
        radios.push_back({firstHomeId + static_cast<int>(index), texts[index].c_str()});
    }

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = strings::chooserTitle;
    config.pszMainInstruction = strings::chooserInstruction;
    config.pszContent = strings::chooserContent;
    config.cRadioButtons = static_cast<UINT>(radios.size());
    config.pRadioButtons = radios.data();
    const JavaHome* preselected = firstEligibleJdk(homes, 0, false);
    if (preselected) {
        config.nDefaultRadioButton = firstHomeId + static_cast<int>(preselected - homes.data());
    } else {
        config.dwFlags |= TDF_NO_DEFAULT_RADIO_BUTTON;
    }

    int button = 0;
    int radio = 0;
    if (!showTaskDialog(config, button, radio)) return offerOneHome(homes);
    if (button != IDOK) return std::nullopt;
    const int index = radio - firstHomeId;
    if (index < 0 || index >= static_cast<int>(homes.size())) return std::nullopt;
    return homes[index].folder;
}

OfferedHome offeredHome(const std::vector<JavaHome>& homes)
{
    const JavaHome* preselected = firstEligibleJdk(homes, 0, false);
    const JavaHome& home = preselected ? *preselected : homes.front();
    return {home.folder, filledIn(strings::chooserOneHome, L"{home}", describeHome(home))};
}

// Task-modal without an owner, as the window's other boxes: every window of
// this thread stays disabled until it is answered.
std::optional<std::wstring> offerOneHome(const std::vector<JavaHome>& homes)
{
    const OfferedHome offered = offeredHome(homes);
    const int answer = MessageBoxW(nullptr, offered.question.c_str(), strings::chooserTitle,
                                   MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
    if (answer != IDOK) return std::nullopt;
    return offered.folder;
}
