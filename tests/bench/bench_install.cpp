// Benchmark driver: the tool's install of one JDK package from a local
// server against the floor program that downloads, hashes and unpacks the
// same bytes (install_floor.cpp). Prints one line per sample for
// scripts/bench; it judges nothing itself.
//
//   bench_install <rounds> <profile rounds> <tool.exe> <floor.exe> <index URL> <package URL> <sha256 hex>
//
// Each round runs "<tool> --install 21 --user --index <index URL> --quiet"
// and the floor once each, the order switching from round to round, each
// from before CreateProcess until the process has ended with exit code 0
// and its folder is there: "install_tool_ms <value> <round>" and
// "install_floor_ms <value> <round>". Before each run the installed folder,
// the download, the user's Java variables and the undo record are as before
// the first, so every run does the whole job. The profile rounds run both
// again with their progress lines in a pipe, each line timed as it arrives:
// "install_step_<program>_<step>_ms <value>".

#include "InstallEnvironment.h"
#include "tests/bench/GuiProcess.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using benchsupport::nowMs;

namespace {

constexpr DWORD runTimeoutMs = 300000;
constexpr wchar_t top[] = L"jdk-21.0.9+10";
constexpr wchar_t recordKey[] = L"Software\\Zovrel\\JavaEnv";

void report(const std::string& figure, double value, int round = -1)
{
    if (round >= 0) {
        std::printf("%s %.3f %d\n", figure.c_str(), value, round);
    } else {
        std::printf("%s %.3f\n", figure.c_str(), value);
    }
    std::fflush(stdout);
}

void reportFailure(const char* what)
{
    std::printf("failed %s\n", what);
    std::fflush(stdout);
}

std::wstring wide(const char* text)
{
    return std::wstring(text, text + std::strlen(text));
}

void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring temporaryFolder()
{
    wchar_t folder[MAX_PATH + 1] = {};
    return GetTempPathW(MAX_PATH + 1, folder) ? std::wstring(folder) : std::wstring();
}

// The tool's downloads, kept after a failed run, would be resumed by the next.
void removeToolDownloads()
{
    const std::wstring temporary = temporaryFolder();
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((temporary + L"OpenJDK*.zip.part").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        DeleteFileW((temporary + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

UniqueHandleKernel openNul()
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return UniqueHandleKernel(
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
}

struct Run {
    double totalMs = 0;
    std::vector<std::string> lines;
    std::vector<double> lineMs;  // since the start, when each line arrived
};

// Reads the child's error stream until it closes, timing each line.
void readLines(HANDLE pipe, double started, Run& run)
{
    std::string pending;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        const double now = nowMs() - started;
        pending.append(buffer, read);
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            run.lines.push_back(pending.substr(0, end));
            run.lineMs.push_back(now);
            pending.erase(0, end + 1);
        }
    }
}

// From before CreateProcess until the process has ended with exit code 0;
// with `lines`, its error stream is read through a pipe and timed.
std::optional<Run> runOnce(const std::wstring& program, std::wstring commandLine, bool lines)
{
    const UniqueHandleKernel nul = openNul();
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!nul || (lines && !CreatePipe(&readEnd, &writeEnd, &inheritable, 0))) return std::nullopt;
    const UniqueHandleKernel reading(readEnd);
    UniqueHandleKernel writing(writeEnd);
    if (lines) SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nul.get();
    startup.hStdError = lines ? writeEnd : nul.get();
    PROCESS_INFORMATION started{};
    Run run;
    const double start = nowMs();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started))
        return std::nullopt;
    const UniqueHandleKernel process(started.hProcess);
    const UniqueHandleKernel thread(started.hThread);
    writing.reset();
    if (lines) readLines(readEnd, start, run);
    if (WaitForSingleObject(process.get(), runTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        return std::nullopt;
    }
    run.totalMs = nowMs() - start;
    DWORD exitCode = 1;
    if (!GetExitCodeProcess(process.get(), &exitCode) || exitCode != 0) return std::nullopt;
    return run;
}

class Bench {
public:
    Bench(std::wstring tool, std::wstring floor, std::wstring index, std::wstring package, std::wstring sha256)
        : tool_(std::move(tool)), floor_(std::move(floor)), index_(std::move(index)), package_(std::move(package)),
          sha256_(std::move(sha256)), floorPart_(floorRoot_.path() + L"\\package.zip"),
          floorTarget_(floorRoot_.path() + L"\\unpacked")
    {
        std::wstring jdks;
        if (SUCCEEDED(userJdksFolder(jdks))) toolHome_ = jdks + L"\\" + top;
    }

    bool ready() const { return !toolHome_.empty() && !floorRoot_.path().empty(); }

    std::optional<Run> runTool(bool lines)
    {
        const testsupport::SavedVariable javaHome{testsupport::userEnvironment, L"JAVA_HOME"};
        const testsupport::SavedVariable jreHome{testsupport::userEnvironment, L"JRE_HOME"};
        const testsupport::SavedVariable path{testsupport::userEnvironment, L"PATH"};
        removeTree(toolHome_);
        removeToolDownloads();
        RegDeleteTreeW(HKEY_CURRENT_USER, recordKey);
        std::optional<Run> run = runOnce(tool_, L"\"" + tool_ + L"\" --install 21 --user --index " + index_ +
                                                    (lines ? L"" : L" --quiet"),
                                         lines);
        const bool installed = testsupport::pathExists(toolHome_ + L"\\bin\\java.exe");
        removeTree(toolHome_);
        RegDeleteTreeW(HKEY_CURRENT_USER, recordKey);
        return installed ? run : std::nullopt;
    }

    std::optional<Run> runFloor(bool lines)
    {
        removeTree(floorTarget_);
        DeleteFileW(floorPart_.c_str());
        std::optional<Run> run = runOnce(
            floor_, L"\"" + floor_ + L"\" " + package_ + L" \"" + floorPart_ + L"\" \"" + floorTarget_ + L"\" " + sha256_,
            lines);
        const bool unpacked = testsupport::pathExists(floorTarget_ + L"\\" + top + L"\\bin\\java.exe");
        removeTree(floorTarget_);
        DeleteFileW(floorPart_.c_str());
        return unpacked ? run : std::nullopt;
    }

private:
    const std::wstring tool_;
    const std::wstring floor_;
    const std::wstring index_;
    const std::wstring package_;
    const std::wstring sha256_;
    const testsupport::TempFolder floorRoot_{L"zovrel bench floor"};
    const std::wstring floorPart_;
    const std::wstring floorTarget_;
    std::wstring toolHome_;
};

void timeRound(Bench& bench, int round)
{
    // Alternating, so that neither always runs on a file cache the other has just filled.
    for (int turn = 0; turn < 2; ++turn) {
        const bool toolTurn = (turn == 0) == (round % 2 == 0);
        const std::optional<Run> run = toolTurn ? bench.runTool(false) : bench.runFloor(false);
        if (!run) {
            reportFailure(toolTurn ? "install-tool" : "install-floor");
        } else if (round >= 0) {
            report(toolTurn ? "install_tool_ms" : "install_floor_ms", run->totalMs, round);
        }
    }
}

bool isProgressLine(const std::string& line)
{
    return line.find('%') != std::string::npos;
}

// Index, download, verify and unpack each begin with a line of their own;
// the last line says the unpacking is complete. What follows it until the
// exit is the move into place, the configuration and the exit itself.
void reportToolSteps(const Run& run)
{
    std::vector<double> starts;
    for (size_t index = 0; index < run.lines.size(); ++index) {
        if (!isProgressLine(run.lines[index])) starts.push_back(run.lineMs[index]);
    }
    if (starts.size() != 4 || run.lineMs.empty()) return reportFailure("install-tool-steps");
    const double unpacked = run.lineMs.back();
    report("install_step_tool_start_ms", starts[0]);
    report("install_step_tool_index_ms", starts[1] - starts[0]);
    report("install_step_tool_download_ms", starts[2] - starts[1]);
    report("install_step_tool_verify_ms", starts[3] - starts[2]);
    report("install_step_tool_unpack_ms", unpacked - starts[3]);
    report("install_step_tool_configure_ms", run.totalMs - unpacked);
}

void reportFloorSteps(const Run& run)
{
    if (run.lineMs.size() != 3) return reportFailure("install-floor-steps");
    report("install_step_floor_download_ms", run.lineMs[0]);
    report("install_step_floor_verify_ms", run.lineMs[1] - run.lineMs[0]);
    report("install_step_floor_unpack_ms", run.lineMs[2] - run.lineMs[1]);
    report("install_step_floor_exit_ms", run.totalMs - run.lineMs[2]);
}

int measure(Bench& bench, int rounds, int profileRounds)
{
    // One unrecorded round fills the file cache and starts Wine's services.
    for (int round = -1; round < rounds; ++round) timeRound(bench, round);
    for (int round = 0; round < profileRounds; ++round) {
        if (const std::optional<Run> tool = bench.runTool(true)) {
            reportToolSteps(*tool);
        } else {
            reportFailure("install-tool-profile");
        }
        if (const std::optional<Run> floor = bench.runFloor(true)) {
            reportFloorSteps(*floor);
        } else {
            reportFailure("install-floor-profile");
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: bench_install <rounds> <profile rounds> <tool.exe> <floor.exe> <index URL> "
                             "<package URL> <sha256 hex>\n");
        return 2;
    }
    Bench bench(benchsupport::windowsPathOf(argv[3]), benchsupport::windowsPathOf(argv[4]), wide(argv[5]),
                wide(argv[6]), wide(argv[7]));
    if (!bench.ready()) {
        reportFailure("install-fixture");
        return 1;
    }
    return measure(bench, std::atoi(argv[1]), std::atoi(argv[2]));
}
