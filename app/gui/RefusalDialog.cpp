#include "RefusalDialog.h"

#include "ProgramWindowsDisabled.h"
#include "SystemLibraries.h"
#include "Texts.h"
#include "WindowTexts.h"

#include <windows.h>
#include <commctrl.h>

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

RefusalWay askRefusalWay(const std::wstring& outcome)
{
    const TASKDIALOG_BUTTON buttons[] = {
        {administratorButton, strings::refusalAsAdministrator},
        {thisUserButton, strings::refusalThisUser},
        {nothingButton, strings::refusalNothing},
    };
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = strings::configureCaption;
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszMainInstruction = strings::refusalInstruction;
    config.pszContent = outcome.c_str();
    config.cButtons = ARRAYSIZE(buttons);
    config.pButtons = buttons;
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
