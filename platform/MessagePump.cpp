/*
 * Keeps the thread's windows answering during a wait: each wake on input drains the queue, and any
 * WM_QUIT is left for the main loop.
 */
#include "MessagePump.h"

void processMessage(const MSG& msg)
{
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void processPendingMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
        if (msg.message == WM_QUIT) {
            // Another thread posted it between the two looks: put it back.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        processMessage(msg);
    }
}

bool waitDispatchingMessages(HANDLE object)
{
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) return true;
        // WAIT_OBJECT_0 + 1 means input arrived; any other value is a failure.
        if (woken != WAIT_OBJECT_0 + 1) return false;
        processPendingMessages();
    }
}
