#include "RefusalDialog.h"

#include "Messages.h"
#include "ProgramWindowsDisabled.h"
#include "SystemLibraries.h"
#include "Texts.h"
#include "WindowTexts.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

namespace {

constexpr int administratorButton = 1001;
constexpr int thisUserButton = 1002;
constexpr int nothingButton = 1003;

HRESULT CALLBACK showShield(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR)
{
    if (notification == TDN_CREATED) {
        SendMessageW(dialog, TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, administratorButton, TRUE);
    }
    return S_OK;
}

}  // namespace

std::wstring thisUserLinkText(const RefusalOffer& offer)
{
    if (!offer.machineJava) return strings::refusalThisUser;
    return filledIn(strings::refusalThisUserMachineJava, L"{file}", *offer.machineJava);
}

RefusalWay askRefusalWay(const std::wstring& outcome, const RefusalOffer& offer)
{
    const std::wstring thisUser = thisUserLinkText(offer);
    std::vector<TASKDIALOG_BUTTON> buttons = {{administratorButton, strings::refusalAsAdministrator}};
    if (offer.thisUser) buttons.push_back({thisUserButton, thisUser.c_str()});
    buttons.push_back({nothingButton, strings::refusalNothing});
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = strings::configureCaption;
    // The commonest situation of all, not an error: a warning.
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = strings::refusalInstruction;
    config.pszContent = outcome.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = administratorButton;
    config.pfCallback = showShield;

    int chosen = 0;
    HRESULT result = E_FAIL;
    {
        const ProgramWindowsDisabled modal(GetActiveWindow());
        result = TaskDialogs().show(config, &chosen, nullptr);
    }
    if (FAILED(result)) return RefusalWay::unavailable;
    if (chosen == administratorButton) return RefusalWay::administrator;
    if (chosen == thisUserButton) return RefusalWay::thisUser;
    return RefusalWay::nothing;
}
