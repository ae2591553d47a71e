/*
 * Runs installJdk on a worker thread behind a task dialog and turns what the worker reports into
 * the dialog's texts and bar. The worker writes steps and byte counts into SharedProgress under an
 * SRW lock. The dialog's timer copies a snapshot, renders it through progressView and sends only
 * the elements that changed. The dialog starts the worker at TDN_CREATED, turns Cancel into a
 * request while the worker runs, and clicks Cancel itself once the worker thread has ended.
 * installWithProgress waits for the worker before returning, because the Job the worker writes
 * into lives on its stack.
 */
#include "InstallProgressDialog.h"

#include "Messages.h"
#include "NumberText.h"
#include "ProgramWindowsDisabled.h"
#include "SystemLibraries.h"
#include "Texts.h"
#include "Unique.h"

#include <commctrl.h>

#include <atomic>

namespace {

// The bar's range: permilleOf scales done/total onto 0 to 1000, and the Verify step shows the bar
// full.
constexpr int progressRange = 1000;

// Written by the worker, read by the dialog's timer.
class SharedProgress final : public InstallProgress {
public:
    void onStep(InstallStep step, const DownloadSource* source) override
    {
        AcquireSRWLockExclusive(&lock_);
        // A new step resets done, total and speed, so the counts of the previous step never appear
        // under the new step's texts.
        snapshot_ = {step, source ? sourceName(*source) : std::wstring(), 0, 0, 0};
        ReleaseSRWLockExclusive(&lock_);
    }

    void onProgress(uint64_t done, uint64_t total, uint64_t bytesPerSecond) override
    {
        AcquireSRWLockExclusive(&lock_);
        snapshot_.done = done;
        snapshot_.total = total;
        // A zero speed keeps the last measured one, so the speed text does not vanish between two
        // measurements.
        if (bytesPerSecond) snapshot_.bytesPerSecond = bytesPerSecond;
        ReleaseSRWLockExclusive(&lock_);
    }

    bool cancelRequested() const override { return cancelled_; }
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    ProgressSnapshot snapshot()
    {
        AcquireSRWLockShared(&lock_);
        ProgressSnapshot copy = snapshot_;
        ReleaseSRWLockShared(&lock_);
        return copy;
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    ProgressSnapshot snapshot_;
    // Atomic rather than under the lock: the dialog thread sets it, and the worker polls it
    // through cancelRequested without taking the lock.
    std::atomic<bool> cancelled_{false};
};

struct Job {
    // A reference, so the request must outlive the Job; installWithProgress keeps it alive for the
    // whole call, including the wait for the worker.
    const InstallRequest& request;
    SharedProgress progress;
    InstallResult result;
    UniqueHandleKernel worker;
    // What the dialog last received. It starts empty with a zero position, and show compares each
    // new view against it.
    ProgressView shown;
};

DWORD WINAPI runJob(void* parameter)
{
    Job& job = *static_cast<Job*>(parameter);
    job.result = installJdk(job.request, job.progress);
    return 0;
}

bool finished(const Job& job)
{
    // A worker that never started counts as finished, so the timer closes the dialog instead of
    // waiting. The zero timeout only polls the thread's state.
    return !job.worker || WaitForSingleObject(job.worker.get(), 0) == WAIT_OBJECT_0;
}

// Started only once the dialog is up: without one, nothing is fetched.
void start(HWND dialog, Job& job)
{
    job.worker.reset(CreateThread(nullptr, 0, runJob, &job, 0, nullptr));
    if (job.worker) return;
    // The thread-creation failure becomes the result. With no worker, finished holds, so this
    // Cancel click is not held back and the dialog closes.
    job.result.result = HRESULT_FROM_WIN32(GetLastError());
    SendMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
}

void show(HWND dialog, Job& job)
{
    ProgressView view = progressView(job.progress.snapshot(), job.request.major);
    // After Cancel, the instruction says cancelling, whatever step the worker is still reporting.
    if (job.progress.cancelled()) view.instruction = text(IDS_PROGRESS_CANCELLING);
    // Only what changed: Wine lays the dialog out again for every text set.
    if (view.instruction != job.shown.instruction) {
        SendMessageW(dialog, TDM_SET_ELEMENT_TEXT, TDE_MAIN_INSTRUCTION,
                     reinterpret_cast<LPARAM>(view.instruction.c_str()));
    }
    if (view.content != job.shown.content) {
        SendMessageW(dialog, TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>(view.content.c_str()));
    }
    if (view.permille != job.shown.permille) SendMessageW(dialog, TDM_SET_PROGRESS_BAR_POS, view.permille, 0);
    // Stored only after sending, so the next tick compares against what the dialog really shows.
    job.shown = std::move(view);
}

// Cancel (the button, Esc or the close box) only asks the worker to stop;
// the dialog closes itself, with the same click, once the worker has ended.
HRESULT CALLBACK onNotification(HWND dialog, UINT notification, WPARAM wParam, LPARAM, LONG_PTR data)
{
    Job& job = *reinterpret_cast<Job*>(data);
    switch (notification) {
    case TDN_CREATED:
        // Set before the worker starts, so the first position the timer sends already falls inside
        // the range.
        SendMessageW(dialog, TDM_SET_PROGRESS_BAR_RANGE, 0, MAKELPARAM(0, progressRange));
        start(dialog, job);
        return S_OK;
    case TDN_TIMER:
        if (finished(job)) {
            // This click comes back as TDN_BUTTON_CLICKED. Because finished now holds, S_OK is
            // returned there and the dialog closes.
            SendMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
        } else {
            show(dialog, job);
        }
        return S_OK;
    case TDN_BUTTON_CLICKED:
        // Other buttons, and any click once the worker has ended, pass through. S_FALSE keeps the
        // dialog open while the worker stops.
        if (wParam != IDCANCEL || finished(job)) return S_OK;
        job.progress.cancel();
        show(dialog, job);
        return S_FALSE;
    default:
        return S_OK;
    }
}

std::wstring speedText(uint64_t bytesPerSecond)
{
    // With no speed measured yet, {speed} is filled with nothing.
    return bytesPerSecond ? filledIn(text(IDS_PROGRESS_SPEED), L"{speed}", megabytesText(bytesPerSecond)) : L"";
}

std::wstring bytesText(const std::wstring& pattern, const ProgressSnapshot& snapshot)
{
    std::wstring line = filledIn(pattern, L"{done}", megabytesText(snapshot.done));
    line = filledIn(line, L"{total}", megabytesText(snapshot.total));
    return filledIn(line, L"{speed}", speedText(snapshot.bytesPerSecond));
}

int permilleOf(const ProgressSnapshot& snapshot)
{
    if (snapshot.total == 0) return 0;
    // Counts that overrun the total clamp to a full bar.
    if (snapshot.done >= snapshot.total) return progressRange;
    // For example, 50 MB done of 200 MB gives 50 * 1000 / 200 = 250.
    return static_cast<int>(snapshot.done * progressRange / snapshot.total);
}

}  // namespace

std::wstring megabytesText(uint64_t bytes)
{
    constexpr uint64_t megabyte = 1024 * 1024;
    // Tenths of a megabyte, rounded up. 1 byte gives (10 + 1048575) / 1048576 = 1, shown as "0.1".
    // 1572864 bytes gives 16777215 / 1048576 = 15, shown as "1.5".
    const uint64_t tenths = (bytes * 10 + megabyte - 1) / megabyte;
    return decimalText(tenths / 10) + L"." + decimalText(tenths % 10);
}

ProgressView progressView(const ProgressSnapshot& snapshot, int major)
{
    const std::wstring source = filledIn(text(IDS_PROGRESS_SOURCE), L"{source}", snapshot.source);
    switch (snapshot.step) {
    case InstallStep::Index: return {text(IDS_LINE_INSTALL_INDEX), L"", 0};
    case InstallStep::Download:
        return {filledIn(text(IDS_PROGRESS_DOWNLOAD), L"{major}", decimalText(static_cast<unsigned>(major))),
                source + L"\n" + bytesText(text(IDS_PROGRESS_BYTES), snapshot), permilleOf(snapshot)};
    case InstallStep::Verify:
        return {text(IDS_LINE_INSTALL_VERIFY), source + L"\n" + text(IDS_PROGRESS_VERIFY_NOTE), progressRange};
    case InstallStep::Unpack:
        return {text(IDS_LINE_INSTALL_UNPACK), bytesText(text(IDS_PROGRESS_UNPACKED), snapshot), permilleOf(snapshot)};
    }
    // A step outside the switch gives empty texts and a zero bar.
    return {};
}

std::optional<InstallResult> installWithProgress(const InstallRequest& request)
{
    const TaskDialogs taskDialogs;
    Job job{request, {}, {}, {}, {}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_SHOW_PROGRESS_BAR | TDF_CALLBACK_TIMER | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    const std::wstring caption = text(IDS_INSTALL_CAPTION);
    const std::wstring asking = text(IDS_LINE_INSTALL_INDEX);
    config.pszWindowTitle = caption.c_str();
    config.pszMainInstruction = asking.c_str();
    // Non-empty, so the dialog has a content area that the timer's texts can fill later.
    config.pszContent = L" ";
    config.pfCallback = onNotification;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&job);
    HRESULT shown = E_FAIL;
    {
        const ProgramWindowsDisabled modal(GetActiveWindow());
        shown = taskDialogs.show(config, nullptr, nullptr);
    }
    // If the dialog failed, cancellation is still requested, so any worker that did start stops
    // early.
    if (FAILED(shown)) job.progress.cancel();
    // Waits in every case, because runJob writes into job, which lives in this frame.
    if (job.worker) WaitForSingleObject(job.worker.get(), INFINITE);
    if (FAILED(shown)) return std::nullopt;
    return std::move(job.result);
}
