/*
 * Collects each run's time per iteration as the console reporter prints it, then at the end
 * matches every subject with its peer by function name. For each pair it takes the median of both
 * times, prints their ratio and appends the same line to the ratios file if one was named.
 * Finalize relies on ReportRuns having filled seconds_ first.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  // Only successful iteration runs count, so aggregate rows add nothing and each repetition adds
  // one value.
  for (const Run& run : runs)
    if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
      seconds_[run.run_name.function_name].push_back(run.real_accumulated_time / double(run.iterations));
}

namespace {
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An odd count takes the middle value and an even count averages the two middle ones, e.g.
  // {1,2,3,4} gives (2+3)/2 = 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::ofstream out;
  // The file is opened for append, so several runs add to one file; with no name the stream stays
  // closed and the write below is skipped.
  if (!ratiosFile_.empty()) out.open(ratiosFile_, std::ios::app);
  std::printf("\n%-40s %-40s %s\n", "case", "peer", "time / peer time");
  for (const auto& [subject, peer] : pairs_) {
    auto s = seconds_.find(subject);
    auto p = seconds_.find(peer);
    if (s == seconds_.end() || p == seconds_.end() || s->second.empty() || p->second.empty()) continue;
    const double subjectSeconds = Median(s->second), peerSeconds = Median(p->second);
    // A zero peer time would divide by zero, so that pair is left out.
    if (peerSeconds <= 0) continue;
    double ratio = subjectSeconds / peerSeconds;
    std::printf("%-40s %-40s %.2f\n", subject.c_str(), peer.c_str(), ratio);
    if (out) out << subject << '\t' << peer << '\t' << subjectSeconds << '\t' << peerSeconds << '\t' << ratio << '\n';
  }
}

int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
  benchmark::Initialize(&argc, argv);
  std::string ratiosFile;
  const char* flag = "--ratios_out=";
  // benchmark::Initialize takes out the flags it knows, so any leftover argument other than
  // --ratios_out ends the program with exit code 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
      ratiosFile = argv[i] + std::strlen(flag);
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
  }
  RatioReporter reporter(std::move(pairs), ratiosFile);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
