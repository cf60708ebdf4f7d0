/*
 * Keeps an environment as plain "NAME=value" strings that can be searched, changed and passed to a
 * new program. Lookup and removal share one exact name test, and set is a removal followed by an
 * append, so a name is unique after it was set.
 */
#include "os/environment.h"

#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace os {
namespace {

bool HasName(const std::string& entry, std::string_view name) {
  // The '=' must follow directly, so "PATH" does not match "PATHEXT=x". The size check keeps that
  // index inside the entry.
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

}  // namespace

Environment Environment::OfThisProcess() {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return Environment(std::move(entries));
}

std::optional<std::string> Environment::get(std::string_view name) const {
  for (const std::string& e : entries_)
    if (HasName(e, name)) return e.substr(name.size() + 1);
  return std::nullopt;
}

void Environment::remove(std::string_view name) {
  std::erase_if(entries_, [&](const std::string& e) { return HasName(e, name); });
}

void Environment::set(std::string_view name, std::string_view value) {
  // The removal comes before the copy, so name and value must not be views into this object's own
  // entries.
  remove(name);
  std::string entry(name);
  entry += '=';
  entry += value;
  entries_.push_back(std::move(entry));
}

std::vector<char*> Environment::envp() const {
  std::vector<char*> result;
  result.reserve(entries_.size() + 1);
  for (const std::string& e : entries_) result.push_back(const_cast<char*>(e.c_str()));
  result.push_back(nullptr);
  return result;
}

std::string StandardUtilityPath() {
  // The size returned includes the final null, which the resize to n - 1 cuts off again.
  const size_t n = confstr(_CS_PATH, nullptr, 0);
  if (n == 0) return "/usr/bin:/bin";
  std::string path(n, '\0');
  confstr(_CS_PATH, path.data(), n);
  path.resize(n - 1);
  return path;
}

}  // namespace os
