#pragma once

// One figure of a benchmark for the summary table that bench/run prints:
// appended as a tab-separated line to the file named by JEVO_BENCH_TABLE
// when that is set; nothing otherwise, so a benchmark run by hand prints
// only its own report.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

struct TableRow {
  std::string figure;     // what was measured
  std::string ours;       // our figure, with its unit
  std::string reference;  // the reference tool and its figure, or "-"
  std::string ratio;      // ours / reference, or "-"
  std::string goal;
  bool met;
  // False for a goal set for a larger input than this run had (bench/run
  // --quick): the figure is shown, the goal is not judged.
  bool measured = true;
};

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

inline void AddTableRow(const TableRow& row) {
  const char* path = std::getenv("JEVO_BENCH_TABLE");
  if (path == nullptr || *path == '\0') return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\t%s\t%s\t%s\t%s\t%s\n", row.figure.c_str(), row.ours.c_str(),
                 row.reference.c_str(), row.ratio.c_str(), row.goal.c_str(),
                 Result(row.met, row.measured));
    std::fclose(file);
  }
}

}  // namespace bench
