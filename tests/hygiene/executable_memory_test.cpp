// The tool's own code asks for no executable memory while it runs: every
// VirtualAlloc/VirtualProtect request of this module (product code linked
// in) goes through its import address table, so the test puts recorders
// into those slots, and into GetProcAddress for the same names, then starts
// a window, clicks "configure" and lists both scopes through the stand-in.

#include "ControlTable.h"
#include "MainWindow.h"
#include "SystemHelper.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Any one of these bits marks a protection as executable, so note tests with a bitwise and:
// PAGE_EXECUTE_READ shares a bit with this mask and is kept, while PAGE_READWRITE and
// PAGE_READONLY share none and are dropped.
constexpr DWORD executeRights = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// One kept request: function points at a string literal in the recorder, so it stays valid; caller
// is the return address, printed by describe to find who asked.
struct ExecuteRequest {
    const char* function;
    DWORD protection;
    void* caller;
};

// Recorders may run on any thread of the process, such as the message-box closer's, so the list is
// only touched under this lock.
std::mutex requestsLock;
std::vector<ExecuteRequest> executeRequests;

// Requests without an execute bit return before taking the lock and are never stored.
void note(const char* function, DWORD protection, void* caller)
{
    if (!(protection & executeRights)) return;
    const std::lock_guard<std::mutex> lock(requestsLock);
    executeRequests.push_back({function, protection, caller});
}

// Hands back the list and leaves it empty, so each caller sees only what came after the previous
// take.
std::vector<ExecuteRequest> takeRequests()
{
    const std::lock_guard<std::mutex> lock(requestsLock);
    return std::exchange(executeRequests, {});
}

// The pointer comes from kernel32's export by name; the GetProcAddress call itself still goes
// through this module's import slot.
template <typename Function>
Function* kernel32Function(const char* name)
{
    return reinterpret_cast<Function*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// The real functions, found without this module's import table.
struct RealFunctions {
    // These lookups must run before the GetProcAddress slot is patched, or they would get the
    // recorders back and each recorder would call itself.
    decltype(VirtualAlloc)* virtualAlloc = kernel32Function<decltype(VirtualAlloc)>("VirtualAlloc");
    decltype(VirtualAllocEx)* virtualAllocEx = kernel32Function<decltype(VirtualAllocEx)>("VirtualAllocEx");
    decltype(VirtualProtect)* virtualProtect = kernel32Function<decltype(VirtualProtect)>("VirtualProtect");
    decltype(VirtualProtectEx)* virtualProtectEx = kernel32Function<decltype(VirtualProtectEx)>("VirtualProtectEx");
    decltype(GetProcAddress)* getProcAddress = kernel32Function<decltype(GetProcAddress)>("GetProcAddress");
};

// The static is built on the first call, which is the first writeSlot in ImportRecorders, before
// any slot is written; this order is what keeps the lookups above unpatched.
const RealFunctions& real()
{
    static const RealFunctions functions;
    return functions;
}

LPVOID WINAPI recordVirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection)
{
    // __builtin_return_address(0) is the address just after the call in the caller; each recorder
    // notes first, then forwards all arguments to the real function and returns its result
    // unchanged.
    note("VirtualAlloc", protection, __builtin_return_address(0));
    return real().virtualAlloc(address, size, type, protection);
}

LPVOID WINAPI recordVirtualAllocEx(HANDLE process, LPVOID address, SIZE_T size, DWORD type, DWORD protection)
{
    note("VirtualAllocEx", protection, __builtin_return_address(0));
    return real().virtualAllocEx(process, address, size, type, protection);
}

BOOL WINAPI recordVirtualProtect(LPVOID address, SIZE_T size, DWORD protection, PDWORD old)
{
    note("VirtualProtect", protection, __builtin_return_address(0));
    return real().virtualProtect(address, size, protection, old);
}

BOOL WINAPI recordVirtualProtectEx(HANDLE process, LPVOID address, SIZE_T size, DWORD protection, PDWORD old)
{
    note("VirtualProtectEx", protection, __builtin_return_address(0));
    return real().virtualProtectEx(process, address, size, protection, old);
}

struct Recorder {
    const char* name;
    void* function;
};

// The same name-to-recorder table serves install and recordGetProcAddress, so a name added here is
// covered both ways.
const Recorder memoryRecorders[] = {
    {"VirtualAlloc", reinterpret_cast<void*>(recordVirtualAlloc)},
    {"VirtualAllocEx", reinterpret_cast<void*>(recordVirtualAllocEx)},
    {"VirtualProtect", reinterpret_cast<void*>(recordVirtualProtect)},
    {"VirtualProtectEx", reinterpret_cast<void*>(recordVirtualProtectEx)},
};

// A function looked up by name gets the recorder, so GetProcAddress is no way around them.
FARPROC WINAPI recordGetProcAddress(HMODULE module, LPCSTR name)
{
    // GetProcAddress also accepts an ordinal in the low word with all higher bits zero; such a
    // value is no string and must not reach strcmp, so ordinals always go to the real function.
    const bool byName = reinterpret_cast<uintptr_t>(name) > 0xFFFF;
    for (const Recorder& recorder : memoryRecorders) {
        if (byName && std::strcmp(name, recorder.name) == 0) return reinterpret_cast<FARPROC>(recorder.function);
    }
    return real().getProcAddress(module, name);
}

// The import-table slots of this module that the loader bound to kernel32's `name`.
std::vector<void**> kernel32ImportSlots(const char* name)
{
    // From the DOS header's e_lfanew to the NT headers and their import directory; the descriptor
    // list ends at an entry whose Name is zero.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<void**> slots;
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0) continue;
        // OriginalFirstThunk holds the imported names and FirstThunk the addresses the loader
        // bound, in the same order, so both are walked in step and the bound entry is the slot to
        // patch.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* bound = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++bound) {
            // An import by ordinal has no name to compare, so it is never returned as a slot.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0) {
                slots.push_back(reinterpret_cast<void**>(&bound->u1.Function));
            }
        }
    }
    return slots;
}

// Import slots may lie on pages that are not writable, so the page is made read-write for the
// write and then given back its old protection; the real VirtualProtect is used so this is neither
// recorded nor routed through a patched slot.
void writeSlot(void** slot, void* value)
{
    DWORD old = 0;
    real().virtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    real().virtualProtect(slot, sizeof *slot, old, &old);
}

// Puts the recorders into the import table for its lifetime.
class ImportRecorders {
public:
    // The memory recorders go in before GetProcAddress; the final take throws away whatever was
    // recorded before this object existed.
    ImportRecorders()
    {
        for (const Recorder& recorder : memoryRecorders) install(recorder.name, recorder.function);
        install("GetProcAddress", reinterpret_cast<void*>(recordGetProcAddress));
        takeRequests();
    }
    ImportRecorders(const ImportRecorders&) = delete;
    ImportRecorders& operator=(const ImportRecorders&) = delete;
    // Every patched slot gets back the value it held before install.
    ~ImportRecorders()
    {
        for (const auto& [slot, original] : patched_) writeSlot(slot, original);
    }

    // Only says the name has a slot in this module's import table; an empty result means install
    // patched nothing for it.
    bool installed(const char* name) const { return !kernel32ImportSlots(name).empty(); }

private:
    void install(const char* name, void* recorder)
    {
        for (void** slot : kernel32ImportSlots(name)) {
            // The original is saved before the write so the destructor can restore it.
            patched_.push_back({slot, *slot});
            writeSlot(slot, recorder);
        }
    }

    std::vector<std::pair<void**, void*>> patched_;
};

std::string describe(const std::vector<ExecuteRequest>& requests)
{
    std::ostringstream text;
    for (const ExecuteRequest& request : requests) {
        // std::dec after each line returns the stream to decimal after the hex protection.
        text << request.function << " protection 0x" << std::hex << request.protection << " from " << request.caller
             << std::dec << "\n";
    }
    return text.str();
}

// ---- the check can fail: requests made here are seen --------------------

struct RequestCase {
    const char* what;
    std::function<void()> request;
    // Whether the case must leave at least one kept request after it runs.
    bool recorded;
};

void allocateThenFree(DWORD protection)
{
    void* block = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, protection);
    VirtualFree(block, 0, MEM_RELEASE);
}

void reprotectBlock(DWORD protection)
{
    // The block starts read-write, which is not kept, so only the later VirtualProtect can add a
    // request.
    void* block = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD old = 0;
    VirtualProtect(block, 4096, protection, &old);
    VirtualFree(block, 0, MEM_RELEASE);
}

void allocateInProcess(DWORD protection)
{
    void* block = VirtualAllocEx(GetCurrentProcess(), nullptr, 4096, MEM_COMMIT | MEM_RESERVE, protection);
    DWORD old = 0;
    // Changing to read-only is not kept, so this case's one request comes from VirtualAllocEx.
    VirtualProtectEx(GetCurrentProcess(), block, 4096, PAGE_READONLY, &old);
    VirtualFree(block, 0, MEM_RELEASE);
}

void allocateThroughLookup(DWORD protection)
{
    // Through the patched GetProcAddress slot this lookup returns recordVirtualAlloc, so the call
    // below is recorded too.
    const auto allocate = reinterpret_cast<decltype(VirtualAlloc)*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "VirtualAlloc")));
    VirtualFree(allocate(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, protection), 0, MEM_RELEASE);
}

TEST(ExecutableMemory, RecordersSeeEveryKindOfRequestMadeHere)
{
    const ImportRecorders recorders;
    const RequestCase cases[] = {
        {"VirtualAlloc execute", [] { allocateThenFree(PAGE_EXECUTE_READWRITE); }, true},
        {"VirtualAlloc data", [] { allocateThenFree(PAGE_READWRITE); }, false},
        {"VirtualProtect to execute", [] { reprotectBlock(PAGE_EXECUTE_READ); }, true},
        {"VirtualProtect to read-only", [] { reprotectBlock(PAGE_READONLY); }, false},
        {"VirtualAllocEx execute", [] { allocateInProcess(PAGE_EXECUTE); }, true},
        {"GetProcAddress then execute", [] { allocateThroughLookup(PAGE_EXECUTE_READ); }, true},
    };
    // Requests are taken right after each case, so no case can pass on another case's request.
    for (const RequestCase& testCase : cases) {
        testCase.request();
        EXPECT_EQ(testCase.recorded, !takeRequests().empty()) << testCase.what;
    }
}

// ---- the tool's own code ------------------------------------------------

class OleForThisThread {
public:
    // Declared first in the test, so OLE is set up before the window and torn down after
    // everything else.
    OleForThisThread() { OleInitialize(nullptr); }
    OleForThisThread(const OleForThisThread&) = delete;
    OleForThisThread& operator=(const OleForThisThread&) = delete;
    ~OleForThisThread() { OleUninitialize(); }
};

// Closes every message box the watched thread shows, from a thread of its own.
class MessageBoxCloser {
public:
    // worker_ is the last member, so watchedThread_, stop_ and closed_ are initialized before the
    // thread starts reading them.
    explicit MessageBoxCloser(DWORD watchedThread)
        : watchedThread_(watchedThread), worker_([this] { closeUntilStopped(); })
    {
    }
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // The loop checks stop_ on each turn; join waits until it has seen it.
    ~MessageBoxCloser()
    {
        stop_ = true;
        worker_.join();
    }

    int closed() const { return closed_; }

private:
    // "#32770" is the dialog class used by message boxes; returning FALSE stops the enumeration
    // once a visible one is found.
    static BOOL CALLBACK matchBox(HWND window, LPARAM found)
    {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (!IsWindowVisible(window) || lstrcmpW(name, L"#32770") != 0) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    void closeUntilStopped()
    {
        while (!stop_) {
            HWND box = nullptr;
            EnumThreadWindows(watchedThread_, matchBox, reinterpret_cast<LPARAM>(&box));
            if (box) {
                // Counted first: the watched thread goes on as soon as the box is gone.
                ++closed_;
                // Posted, not sent, so this thread never blocks on the watched thread; the box
                // closes as if OK were pressed.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                while (IsWindow(box) && !stop_) Sleep(5);
            }
            Sleep(5);
        }
    }

    DWORD watchedThread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    std::thread worker_;
};

struct SavedMachineJavaVariables {
    testsupport::SavedVariable javaHome{testsupport::systemEnvironment, L"JAVA_HOME"};
    testsupport::SavedVariable jreHome{testsupport::systemEnvironment, L"JRE_HOME"};
    testsupport::SavedVariable path{testsupport::systemEnvironment, L"PATH"};
};

// A window of the tool's own, one configuration click and its result box.
void clickConfigure(const std::wstring& folder)
{
    MainWindow window;
    // The box closer starts only after the window exists, and BM_CLICK is sent, so the click and
    // its message box run on this thread before SendMessageW returns.
    ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
    window.setEditTextWide(folder);
    const MessageBoxCloser closer(GetCurrentThreadId());
    SendMessageW(window.control(controlId::按钮1), BM_CLICK, 0, 0);
    EXPECT_EQ(1, closer.closed()) << "the click shows exactly one result box";
}

void dropQuitMessage()
{
    MSG quit;
    // Every pending WM_QUIT is removed; one left in the queue would end a later modal loop on this
    // thread.
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST(ExecutableMemory, TheToolAsksForNoneDuringAClickAndAListing)
{
    const OleForThisThread ole;
    const SavedMachineJavaVariables saved;
    // An ASCII name: without the zh_CN.UTF-8 glibc locale Wine cannot make
    // a file name with Chinese characters.
    const testsupport::JdkFolder jdk(L"jdk1.8.0_202");
    ASSERT_FALSE(jdk.home().empty());
    // Installed after the folder is made, so the folder's setup is outside the recorded span,
    // which runs from here to the final take.
    const ImportRecorders recorders;
    ASSERT_TRUE(recorders.installed("VirtualAlloc")) << "this test's own requests keep the slot in the table";

    clickConfigure(jdk.home());
    dropQuitMessage();  // the destroyed window asked its loop to end
    const std::optional<testsupport::StoredValue> javaHome =
        testsupport::readValue(testsupport::systemEnvironment, L"JAVA_HOME");
    ASSERT_TRUE(javaHome.has_value()) << "the click wrote nothing: is the shell-object stand-in registered?";
    EXPECT_EQ(jdk.home(), javaHome->data);

    // Both the user scope and the machine scope must list at least one variable.
    for (const bool userScope : {true, false}) {
        TextList entries;
        EXPECT_GT(SystemHelper::create()->listVariables(userScope, entries), 0) << "userScope " << userScope;
    }

    // The take covers requests from every thread, including the box closer's, made during the
    // click and both listings.
    const std::vector<ExecuteRequest> requests = takeRequests();
    EXPECT_TRUE(requests.empty()) << describe(requests);
}

}  // namespace
