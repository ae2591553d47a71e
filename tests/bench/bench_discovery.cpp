// Benchmark driver: times discoverJavaHomes over fixtures of the requested
// numbers of Java homes, each with a release file, named both by a vendor
// registry key and by the vendor folder that holds them (so every home is
// found twice and merged). The sizes take turns, one call of each per round,
// and each round also starts a trivial program once and waits for its end:
// the yardstick of the discovery goal, since a tool that runs
// `java -version` for each home it finds pays at least that per home. Prints
// one line per call or start, "discover_<count>_ms <milliseconds> <round>"
// and "trivial_start_ms <milliseconds> <round>", for scripts/bench to reduce
// to medians and per-round quotients. The fixtures' folders and keys are
// removed again.
//
//   bench_discovery <rounds> <trivial program> <count>...

#include "JdkDiscovery.h"
#include "tests/bench/GuiProcess.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using benchsupport::nowMs;

namespace {

// `count` JDK homes below <folder>\Java, named by keys below <key>\SOFTWARE\JavaSoft\JDK.
class Fixture {
public:
    explicit Fixture(int count)
        : count_(count),
          folder_(L"zovrel bench discovery " + std::to_wstring(count)),
          key_(HKEY_CURRENT_USER, L"Software\\Zovrel bench discovery " + std::to_wstring(count))
    {
        sources_.registry.push_back({HKEY_CURRENT_USER, key_.subKey() + L"\\SOFTWARE", KEY_WOW64_32KEY});
        sources_.folders.push_back({folder_.path() + L"\\Java", FolderLayout::homesBelow, javasource::programFiles});
        sources_.nativeArch = machineArch();
    }

    bool make() const
    {
        for (int index = 0; index < count_; ++index) {
            const std::wstring version = L"17.0." + std::to_wstring(index);
            const std::wstring home = L"Java\\jdk-" + version;
            const std::string release = "IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"17.0." +
                                        std::to_string(index) + "\"\nOS_ARCH=\"x86\"\n";
            if (!folder_.writeFile(home + L"\\bin\\java.exe") || !folder_.writeFile(home + L"\\bin\\javac.exe") ||
                !folder_.writeFile(home + L"\\release", release) ||
                key_.writeString(L"SOFTWARE\\JavaSoft\\JDK\\" + version, L"JavaHome",
                                 folder_.path() + L"\\" + home) != ERROR_SUCCESS) {
                return false;
            }
        }
        return true;
    }

    size_t discover() const { return discoverJavaHomes(sources_).size(); }

    // One timed call; false when it did not find every home exactly once.
    bool measure(int round) const
    {
        const double started = nowMs();
        const size_t found = discover();
        const double elapsed = nowMs() - started;
        if (found != static_cast<size_t>(count_)) {
            std::printf("failed discover_%d found %d homes\n", count_, static_cast<int>(found));
            return false;
        }
        std::printf("discover_%d_ms %.3f %d\n", count_, elapsed, round);
        std::fflush(stdout);
        return true;
    }

private:
    int count_;
    testsupport::TempFolder folder_;
    testsupport::TemporaryKey key_;
    DiscoverySources sources_;
};

// Milliseconds from just before CreateProcess until the program has ended
// with exit code 0, or a negative value when it did not.
double timeOneStart(const std::wstring& program)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const double begun = nowMs();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        return -1;
    }
    const UniqueHandleKernel process(started.hProcess);
    const UniqueHandleKernel thread(started.hThread);
    DWORD exitCode = 1;
    const bool ended = WaitForSingleObject(process.get(), 30000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process.get(), &exitCode) && exitCode == 0;
    const double elapsed = nowMs() - begun;
    return ended ? elapsed : -1;
}

bool measureStart(const std::wstring& program, int round)
{
    const double elapsed = timeOneStart(program);
    if (elapsed < 0) {
        std::printf("failed trivial_start the trivial program did not run to exit code 0\n");
        return false;
    }
    if (round >= 0) std::printf("trivial_start_ms %.3f %d\n", elapsed, round);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_discovery <rounds> <trivial program> <count>...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::wstring trivialProgram = benchsupport::windowsPathOf(argv[2]);
    std::vector<std::unique_ptr<Fixture>> fixtures;
    for (int index = 3; index < argc; ++index) {
        fixtures.push_back(std::make_unique<Fixture>(std::atoi(argv[index])));
        if (!fixtures.back()->make()) {
            std::printf("failed discover_%s could not make the fixture\n", argv[index]);
            return 1;
        }
    }
    // One unrecorded round fills the caches a first call would find empty.
    for (const auto& fixture : fixtures) fixture->discover();
    if (!measureStart(trivialProgram, -1)) return 1;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& fixture : fixtures) {
            if (!fixture->measure(round)) return 1;
        }
        if (!measureStart(trivialProgram, round)) return 1;
    }
    return 0;
}
