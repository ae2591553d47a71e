/*
 * Asks, in a task dialog of command links, how to go on after the machine-wide writes were
 * refused, and maps the clicked link to a RefusalWay. The administrator link is always present and
 * is the default; the this-user link appears only when offer.thisUser is set; the nothing link
 * always comes last. The dialog's callback puts the elevation shield on the administrator link
 * once the dialog exists.
 */
#include "RefusalDialog.h"

#include "Messages.h"
#include "ProgramWindowsDisabled.h"
#include "SystemLibraries.h"
#include "Texts.h"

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
        // The shield can only be set by message, so this waits for TDN_CREATED, when the buttons
        // exist.
        SendMessageW(dialog, TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, administratorButton, TRUE);
    }
    return S_OK;
}

}  // namespace

std::wstring thisUserLinkText(const RefusalOffer& offer)
{
    if (!offer.machineJava) return text(IDS_REFUSAL_THIS_USER);
    // {file} in the resource text is replaced by the machine java's path.
    return filledIn(text(IDS_REFUSAL_THIS_USER_MACHINE_JAVA), L"{file}", *offer.machineJava);
}

RefusalWay askRefusalWay(const std::wstring& outcome, const RefusalOffer& offer)
{
    const std::wstring administrator = text(IDS_REFUSAL_AS_ADMINISTRATOR);
    const std::wstring thisUser = thisUserLinkText(offer);
    const std::wstring nothing = text(IDS_REFUSAL_NOTHING);
    const std::wstring caption = text(IDS_CONFIGURE_CAPTION);
    const std::wstring instruction = text(IDS_REFUSAL_INSTRUCTION);
    // The buttons hold pointers into the strings above, so those strings must stay alive until the
    // dialog has been shown.
    std::vector<TASKDIALOG_BUTTON> buttons = {{administratorButton, administrator.c_str()}};
    if (offer.thisUser) buttons.push_back({thisUserButton, thisUser.c_str()});
    buttons.push_back({nothingButton, nothing.c_str()});
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_USE_COMMAND_LINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = caption.c_str();
    // The commonest situation of all, not an error: a warning.
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = instruction.c_str();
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
    // Any other id, such as the one a cancel gives, counts as choosing nothing.
    return RefusalWay::nothing;
}
