#pragma once
// Side-by-side measurement: a subject and its floor (the least code that does the same work) run
// interleaved in one process, round after round, and the figure reported is the ratio of their
// times in each round (median and minimum over the rounds). A loaded machine slows both alike, so
// the ratio holds where absolute times swing. Memory is measured as the heap a built structure
// holds (allocator statistics before and after), not the process's high-water mark.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace kwbench {

inline double nowMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1.0e6;
}

struct Timing {
    double cpuMs = 0;
    double wallMs = 0;
};

inline Timing timeOnce(const std::function<void()>& work)
{
    const double c0 = nowMs(CLOCK_PROCESS_CPUTIME_ID), w0 = nowMs(CLOCK_MONOTONIC);
    work();
    return {nowMs(CLOCK_PROCESS_CPUTIME_ID) - c0, nowMs(CLOCK_MONOTONIC) - w0};
}

// Bytes the allocator has handed out and not taken back (arena and mapped blocks).
inline double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

struct PairResult {
    std::vector<double> subjectMs, floorMs, ratio;   // CPU time per round and their ratio
    double ratioMedian() const { return median(ratio); }
    double ratioMin() const { return minimum(ratio); }
};

// Runs warm-up rounds, then `rounds` rounds of subject and floor, alternating which goes first.
inline PairResult comparePair(int rounds, const std::function<void()>& subject, const std::function<void()>& floor)
{
    subject();
    floor();
    PairResult r;
    for (int i = 0; i < rounds; ++i) {
        Timing s, f;
        if (i % 2 == 0) {
            s = timeOnce(subject);
            f = timeOnce(floor);
        } else {
            f = timeOnce(floor);
            s = timeOnce(subject);
        }
        r.subjectMs.push_back(s.cpuMs);
        r.floorMs.push_back(f.cpuMs);
        r.ratio.push_back(f.cpuMs > 0 ? s.cpuMs / f.cpuMs : 0);
    }
    return r;
}

inline void printHeader()
{
    std::printf("%-42s %10s %10s %9s %9s %7s\n", "benchmark (CPU time)", "subject", "floor", "ratio", "ratio", "rounds");
    std::printf("%-42s %10s %10s %9s %9s %7s\n", "", "median ms", "median ms", "median", "min", "");
}

inline void printPair(const std::string& name, const PairResult& r, double target = 0)
{
    std::printf("%-42s %10.2f %10.2f %8.2fx %8.2fx %7zu", name.c_str(), median(r.subjectMs), median(r.floorMs),
                r.ratioMedian(), r.ratioMin(), r.ratio.size());
    if (target > 0) std::printf("   target <= %.2fx: %s", target, r.ratioMedian() <= target ? "met" : "NOT MET");
    std::printf("\n");
    std::fflush(stdout);
}

inline void printMemory(const std::string& name, double subjectBytes, double floorBytes, double target = 0)
{
    std::printf("%-42s %9.1f MB %7.1f MB %8.2fx", name.c_str(), subjectBytes / 1048576.0, floorBytes / 1048576.0,
                floorBytes > 0 ? subjectBytes / floorBytes : 0);
    if (target > 0) std::printf("             target <= %.2fx: %s", target, subjectBytes <= target * floorBytes ? "met" : "NOT MET");
    std::printf("\n");
    std::fflush(stdout);
}

// Rounds from the command line ("--rounds N"), at least 10.
inline int roundsFromArgs(int argc, char** argv, int fallback = 15)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds") return std::max(10, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace kwbench
