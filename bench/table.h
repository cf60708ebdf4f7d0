#pragma once

// One figure of a benchmark for the summary table that bench/run prints:
// appended as a tab-separated line to the file named by JEVO_BENCH_TABLE
// when that is set; nothing otherwise, so a benchmark run by hand prints
// only its own report.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct TableRow {
  std::string figure;     // what was measured
  std::string ours;       // our figure, with its unit
  std::string reference;  // the reference tool and its figure, or "-"
  std::string ratio;      // ours / reference, or "-"
  std::string goal;
  bool met;
  // False for a goal set for a larger input than this run had (bench/run
  // --quick), or one the figures could not judge: the figure is shown, the
  // goal is not judged.
  bool measured = true;
  std::string why{};  // why a goal was not judged, when it was not
};

// Whether a goal held, or why the figures cannot tell.
struct Verdict {
  bool met = true;
  bool measured = true;
  std::string why{};
};

// How many pairs a ratio goal is judged from at the least.
inline constexpr size_t kFewestPairs = 5;
// A machine on which some task waited for a processor this share of the
// time or more was too busy for a time of ours alone to say anything.
inline constexpr double kBusyShare = 0.1;

// A goal on a time of ours alone, `met` by the figure: a missed one is
// judged only when the machine was not busy (see kBusyShare) while the
// figure was taken, since load slows any time.
inline Verdict TimeGoal(bool met, double busyShare) {
  if (met) return {};
  if (busyShare < kBusyShare) return {false, true};
  char why[96];
  std::snprintf(why, sizeof why,
                "the machine was busy: tasks waited for a processor %.0f %% "
                "of the time",
                busyShare * 100);
  return {false, false, why};
}

// A goal on ours / reference, at most `most`, judged from the ratios of
// pairs taken by turns: the range that holds their median with a chance of
// 93 % or more (between two of the ratios, by their order) must lie within
// the goal for it to be met, past it for it to be missed; a range that
// spans the goal says the pairs disagree too much to tell. A busy machine
// (`busyShare`, see kBusyShare) slows a side of many processes more than
// one of few, so a goal the pairs missed on it is not judged.
inline Verdict RatioAtMost(std::vector<double> ratios, double most, double busyShare = 0) {
  if (ratios.size() < kFewestPairs)
    return {false, false, std::to_string(ratios.size()) + " pairs are too few"};
  std::sort(ratios.begin(), ratios.end());
  // The k-th lowest and k-th highest ratio (from 0) hold the median between
  // them unless k or fewer of the n fall on one side of it: k is the
  // largest for which each side's chance, P(Binomial(n, 1/2) <= k), is at
  // most 3.2 %.
  const size_t n = ratios.size();
  size_t k = 0;
  double term = std::pow(0.5, double(n)), atMostI = 0;
  for (size_t i = 0; i < n / 2; ++i) {
    atMostI += term;
    if (atMostI > 0.032) break;
    k = i;
    term = term * double(n - i) / double(i + 1);
  }
  const double low = ratios[k], high = ratios[n - 1 - k];
  if (high <= most) return {};
  if (low > most) return TimeGoal(false, busyShare);
  char why[96];
  std::snprintf(why, sizeof why, "pairs from %.2f to %.2f x, around the goal", low, high);
  return {false, false, why};
}

// Both goals of a figure: missed when either is, else not measured when
// either is not.
inline Verdict Both(const Verdict& a, const Verdict& b) {
  if ((a.measured && !a.met) || (b.measured && !b.met)) return {false, true};
  if (!a.measured || !b.measured)
    return {false, false, a.why.empty() ? b.why : b.why.empty() ? a.why : a.why + "; " + b.why};
  return {};
}

// A number with its unit, as the table shows it.
inline std::string Figure(double value, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f %s", value < 10 ? 2 : 1, value, unit);
  return text;
}

// A ratio as the table shows it.
inline std::string Ratio(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// What the table says of a goal.
inline const char* Result(bool met, bool measured) {
  return !measured ? "not measured" : met ? "met" : "MISSED";
}

inline std::string Result(const Verdict& v) {
  std::string result = Result(v.met, v.measured);
  if (!v.why.empty()) result += ": " + v.why;
  return result;
}

inline void AddTableRow(const TableRow& row) {
  const char* path = std::getenv("JEVO_BENCH_TABLE");
  if (path == nullptr || *path == '\0') return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\t%s\t%s\t%s\t%s\t%s\n", row.figure.c_str(), row.ours.c_str(),
                 row.reference.c_str(), row.ratio.c_str(), row.goal.c_str(),
                 Result(Verdict{row.met, row.measured, row.why}).c_str());
    std::fclose(file);
  }
}

// Prints our figure beside the reference's (medians of pairs taken by
// turns) with the goal on their ratio judged from the pairs' `ratios`, at
// most `most` (none when 0), and adds the row to the table. `notJudged`,
// when given, says why the goal is shown but not judged (one set for a
// larger input than this run had).
inline Verdict ReportRatio(const std::string& what, double ours, const std::string& reference,
                           double theirs, std::vector<double> ratios, const char* unit, double most,
                           double busyShare = 0, const char* notJudged = nullptr) {
  Verdict verdict = most > 0 ? RatioAtMost(ratios, most, busyShare) : Verdict{};
  if (most > 0 && notJudged != nullptr) verdict = {false, false, notJudged};
  std::sort(ratios.begin(), ratios.end());
  const double ratio = ratios.empty() ? ours / theirs : ratios[ratios.size() / 2];
  const std::string goal = most > 0 ? "<= " + Ratio(most) + " x" : "-";
  std::printf("%-40s %12s   %-24s %12s   ratio %5.2f   goal %s %s\n", what.c_str(),
              Figure(ours, unit).c_str(), reference.c_str(), Figure(theirs, unit).c_str(), ratio,
              goal.c_str(), Result(verdict).c_str());
  AddTableRow({what, Figure(ours, unit), reference + " " + Figure(theirs, unit), Ratio(ratio), goal,
               verdict.met, verdict.measured, verdict.why});
  return verdict;
}

// Prints a figure of ours alone with its goal, below `limit`, and adds the
// row: a time goal gives the share of time the machine was busy meanwhile
// (see TimeGoal), any other 0.
inline Verdict ReportLimit(const std::string& what, double ours, const char* unit, double limit,
                           double busyShare = 0) {
  const Verdict verdict = TimeGoal(ours < limit, busyShare);
  char goal[48];
  std::snprintf(goal, sizeof goal, "< %g %s", limit, unit);
  std::printf("%-40s %12s   goal %s %s\n", what.c_str(), Figure(ours, unit).c_str(), goal,
              Result(verdict).c_str());
  AddTableRow(
      {what, Figure(ours, unit), "-", "-", goal, verdict.met, verdict.measured, verdict.why});
  return verdict;
}

// Whether a goal judged was missed.
inline bool Missed(const Verdict& v) {
  return v.measured && !v.met;
}

}  // namespace bench
