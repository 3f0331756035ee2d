// The clock at rest. Starts Brisomel.exe, leaves it alone and prints
//   - the CPU time of the clock and of the wineserver over a quiet stretch, as a share of one
//     core, from /proc/<pid>/stat of both (Wine's GetProcessTimes tells no times of another
//     process); the wineserver works a little on its own, so it is measured over a stretch
//     as long before the clock starts, and its share with the clock is given less that;
//   - how often the clock wakes up meanwhile (its voluntary context switches);
//   - how long after each second boundary the time display changes on the screen: the
//     display's pixels are read back from the screen about every millisecond and every change
//     is stamped with the local time.
// Run it through clock-rest-bench.sh, which finds the wineserver of the build's Wine prefix:
//   clock_rest_bench.exe <Brisomel.exe> <wineserver pid> [rest seconds] [lag seconds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/Unique.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/FindWindows.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Process.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

// The time display inside the skin picture, in pixels (1545, 4155, 2775 x 630 twips).
constexpr RECT kTimeDisplay{103, 277, 288, 319};

std::string ReadUnixFile(const std::string& path) {
    return ReadFileBytes(WindowsPath(path)).value_or("");
}

// The entries of a folder of /proc that are numbers: process or thread ids.
std::vector<std::string> NumberedEntries(const std::string& unixFolder) {
    std::vector<std::string> numbers;
    WIN32_FIND_DATAW entry{};
    UniqueFind find(FindFirstFileW((WindowsPath(unixFolder) + L"\\*").c_str(), &entry));
    if (!find) return numbers;
    do {
        const std::string name = ToUtf8(entry.cFileName);
        if (name.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(name);
    } while (FindNextFileW(find.Get(), &entry));
    return numbers;
}

// The Unix pid of the Wine process of this prefix that runs `program`, or "".
std::string UnixPidOf(const std::string& program) {
    char prefix[MAX_PATH] = "";
    GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    const std::string wanted = std::string("WINEPREFIX=") + prefix;
    for (const std::string& pid : NumberedEntries("/proc")) {
        const std::string commandLine = ReadUnixFile("/proc/" + pid + "/cmdline");
        const std::string argument0 = commandLine.substr(0, commandLine.find('\0'));
        if (!argument0.ends_with(program)) continue;
        std::istringstream environment(ReadUnixFile("/proc/" + pid + "/environ"));
        for (std::string variable; std::getline(environment, variable, '\0');) {
            if (variable == wanted) return pid;
        }
    }
    return "";
}

// utime + stime of a Unix process, from /proc/<pid>/stat, in seconds.
double UnixProcessCpu(const std::string& pid, double ticksPerSecond) {
    const std::string stat = ReadUnixFile("/proc/" + pid + "/stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos) return -1;
    // Fields after the name, counted from 3 (state): utime is field 14, stime 15.
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    for (int i = 3; i < 14; ++i) fields >> field;
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return fields ? (utime + stime) / ticksPerSecond : -1;
}

// How often a Unix process has gone to sleep and woken again: the voluntary context switches
// of all its threads, from /proc/<pid>/task/*/status.
long long UnixWakeUps(const std::string& pid) {
    const std::vector<std::string> tasks = NumberedEntries("/proc/" + pid + "/task");
    if (tasks.empty()) return -1;
    long long total = 0;
    for (const std::string& task : tasks) {
        std::istringstream status(ReadUnixFile("/proc/" + pid + "/task/" + task + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(line.c_str() + 24);
        }
    }
    return total;
}

// The screen's pixels of one rectangle, read through a memory DC.
class ScreenArea {
public:
    explicit ScreenArea(const RECT& area)
        : area_(area),
          width_(area.right - area.left),
          height_(area.bottom - area.top),
          memory_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = width_;
        format.bmiHeader.biHeight = -height_;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        surface_.Reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<const BYTE*>(bits);
        select_.emplace(memory_.Get(), surface_.Get());
    }

    // Reads the area again; true when it differs from the last reading.
    bool Changed() {
        ScopedDC screen(nullptr);
        BitBlt(memory_.Get(), 0, 0, width_, height_, screen.Get(), area_.left, area_.top, SRCCOPY);
        GdiFlush();
        const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
        const bool changed = last_.size() == bytes && std::memcmp(last_.data(), bits_, bytes) != 0;
        last_.assign(bits_, bits_ + bytes);
        return changed;
    }

private:
    RECT area_;
    int width_, height_;
    UniqueMemDC memory_;
    UniqueBitmap surface_;
    const BYTE* bits_ = nullptr;
    std::optional<ScopedSelect> select_;
    std::vector<BYTE> last_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: clock_rest_bench <Brisomel.exe> <wineserver pid> [rest s] "
                     "[lag s]\n");
        return 2;
    }
    const std::wstring exe = argv[1];
    const std::string wineserver(argv[2], argv[2] + wcslen(argv[2]));
    const int restSeconds = argc > 3 ? _wtoi(argv[3]) : 30;
    const int lagSeconds = argc > 4 ? _wtoi(argv[4]) : 20;
    const double ticksPerSecond = 100;  // USER_HZ of Linux on x86

    const double idleBefore = UnixProcessCpu(wineserver, ticksPerSecond);
    Sleep(restSeconds * 1000);  // a measuring stretch, not a wait for something
    const double idleServer = UnixProcessCpu(wineserver, ticksPerSecond) - idleBefore;
    if (idleBefore < 0) {
        std::fprintf(stderr, "no CPU times for the wineserver (pid %s)\n", wineserver.c_str());
        return 1;
    }
    std::printf("without the clock for %d s: wineserver %.3f s CPU = %.2f %% of a core\n",
                restSeconds, idleServer, 100 * idleServer / restSeconds);

    Process process(exe);
    HWND window = nullptr;
    if (!process.Started() || !WaitUntil([&] {
            return (window = VisibleTopLevel(process.Id(), L"BrisomelClock")) != nullptr;
        })) {
        std::fprintf(stderr, "the clock shows no window\n");
        return 1;
    }
    // The pointer away from the clock, then a moment for the start-up to settle.
    RECT clock{};
    GetWindowRect(window, &clock);
    SetCursorPos(
        clock.right < GetSystemMetrics(SM_CXSCREEN) - 8 ? GetSystemMetrics(SM_CXSCREEN) - 4 : 4,
        GetSystemMetrics(SM_CYSCREEN) - 4);
    WaitForSingleObject(process.Handle(), 2000);

    // At rest: nothing but the clock's own work.
    const std::string clockPid = UnixPidOf("\\Brisomel.exe");
    const double clockBefore = UnixProcessCpu(clockPid, ticksPerSecond);
    const long long wakeUpsBefore = UnixWakeUps(clockPid);
    const double serverBefore = UnixProcessCpu(wineserver, ticksPerSecond);
    if (clockPid.empty() || clockBefore < 0 || serverBefore < 0) {
        std::fprintf(stderr, "no CPU times for the clock (pid %s) or the wineserver (pid %s)\n",
                     clockPid.c_str(), wineserver.c_str());
        return 1;
    }
    WaitForSingleObject(process.Handle(), restSeconds * 1000);
    const double clockCpu = UnixProcessCpu(clockPid, ticksPerSecond) - clockBefore;
    const long long wakeUps = UnixWakeUps(clockPid) - wakeUpsBefore;
    const double serverCpu = UnixProcessCpu(wineserver, ticksPerSecond) - serverBefore;
    const double forClock = serverCpu - idleServer;
    std::printf(
        "clock at rest for %d s: clock %.3f s CPU = %.2f %% of a core, wineserver %.3f s "
        "= %.2f %% (%.2f %% more than without the clock); clock and wineserver "
        "%.2f %%, less the wineserver's own work %.2f %%\n",
        restSeconds, clockCpu, 100 * clockCpu / restSeconds, serverCpu,
        100 * serverCpu / restSeconds, 100 * forClock / restSeconds,
        100 * (clockCpu + serverCpu) / restSeconds, 100 * (clockCpu + forClock) / restSeconds);
    std::printf("clock at rest: %.1f wake-ups a second (voluntary context switches)\n",
                static_cast<double>(wakeUps) / restSeconds);

    // The display's changes, each stamped with the milliseconds past its second.
    HWND pic = FindWindowExW(window, nullptr, L"BrisomelPicture", nullptr);
    RECT display = kTimeDisplay;
    MapWindowPoints(pic, nullptr, reinterpret_cast<POINT*>(&display), 2);
    ScreenArea area(display);
    area.Changed();
    std::vector<int> lags;
    long long reads = 0;
    const ULONGLONG end = GetTickCount64() + lagSeconds * 1000ull;
    while (GetTickCount64() < end) {
        ++reads;
        if (area.Changed()) {
            SYSTEMTIME now{};
            GetLocalTime(&now);
            // A change just before a boundary would show as a lag near 1000 ms.
            lags.push_back(now.wMilliseconds < 500 ? now.wMilliseconds : now.wMilliseconds - 1000);
        }
        Sleep(1);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    process.WaitExit(5000);  // one still running is ended with the Process
    if (lags.empty()) {
        std::printf("display: no change in %d s\n", lagSeconds);
        return 1;
    }
    std::sort(lags.begin(), lags.end());
    double sum = 0;
    for (int lag : lags) sum += lag;
    std::printf(
        "display: %zu changes in %d s, %.1f ms between screen reads; lag after the second "
        "boundary: min %d ms, median %d ms, mean %.1f ms, max %d ms\n",
        lags.size(), lagSeconds, lagSeconds * 1000.0 / reads, lags.front(), lags[lags.size() / 2],
        sum / lags.size(), lags.back());
    return 0;
}
