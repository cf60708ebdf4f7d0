#include "shell/archive_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "dialogs/text.h"
#include "os/files.h"
#include "os/parallel.h"
#include "os/paths.h"
#include "shell/archive_contents.h"

namespace shell {
namespace {

// A member's name without what makes it absolute or leads nowhere: "/",
// "./".
std::string_view Relative(std::string_view name) {
  for (;;) {
    if (name.starts_with("/")) {
      name.remove_prefix(1);
    } else if (name.starts_with("./")) {
      name.remove_prefix(2);
    } else {
      return name;
    }
  }
}

// Whether a member of that name may stand for the file at `path`: the name
// is the end of the path, from a "/" on.
bool MayStandFor(std::string_view name, std::string_view path) {
  return !name.empty() && path.size() > name.size() && path.ends_with(name) &&
         path[path.size() - name.size() - 1] == '/';
}

// Whether `bytes` are the file's from `offset` on, read into `buffer`.
bool FileHas(int fd, uint64_t offset, std::span<const char> bytes, std::vector<char>& buffer) {
  buffer.resize(std::max(buffer.size(), std::min(bytes.size(), size_t(1) << 20)));
  while (!bytes.empty()) {
    const size_t count = std::min(bytes.size(), buffer.size());
    const long got =
        os::ReadFully(fd, {reinterpret_cast<uint8_t*>(buffer.data()), count}, off_t(offset));
    if (got != long(count) || std::memcmp(bytes.data(), buffer.data(), count) != 0) return false;
    bytes = bytes.subspan(count);
    offset += count;
  }
  return true;
}

// Comparisons of a member's bytes with its file's, made on a few threads of
// their own, each reading the file, while the archive is read on: so both
// are read side by side. Bytes that stay where they are until wait() (the
// archive's mapping) are compared so; a file's result is known after it.
class Comparisons {
 public:
  Comparisons() = default;
  ~Comparisons() {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  Comparisons(const Comparisons&) = delete;
  Comparisons& operator=(const Comparisons&) = delete;

  // Compares the bytes with the file's from `offset` on; a difference sets
  // `differs`.
  void add(std::span<const char> bytes, int fd, uint64_t offset, std::atomic<bool>& differs) {
    // The threads start with the first comparison: an archive whose
    // members are all inflated needs none.
    if (threads_.empty())
      for (unsigned i = 0; i < os::WorkerThreads(kMostThreads); ++i)
        threads_.emplace_back([this] { work(); });
    const std::lock_guard lock(mutex_);
    for (size_t at = 0; at < bytes.size(); at += kPiece)
      jobs_.push_back(
          {bytes.subspan(at, std::min(kPiece, bytes.size() - at)), fd, offset + at, &differs});
    changed_.notify_all();
  }
  // Returns when every comparison added is made.
  void wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  }

 private:
  static constexpr unsigned kMostThreads = 4;
  static constexpr size_t kPiece = size_t(256) << 10;
  struct Job {
    std::span<const char> bytes;
    int fd;
    uint64_t offset;
    std::atomic<bool>* differs;
  };

  void work() {
    std::vector<char> buffer;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
      if (quit_) return;
      const Job job = jobs_.back();
      jobs_.pop_back();
      ++busy_;
      lock.unlock();
      if (!job.differs->load(std::memory_order_relaxed) &&
          !FileHas(job.fd, job.offset, job.bytes, buffer))
        job.differs->store(true, std::memory_order_relaxed);
      lock.lock();
      --busy_;
      if (jobs_.empty() && busy_ == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_, done_;
  std::vector<Job> jobs_;
  unsigned busy_ = 0;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

// A file asked for as it is on disk.
struct OnDisk {
  bool exists = false;
  bool link = false;
  std::string linkTarget;
  uint64_t size = 0;
};

OnDisk Look(const std::string& path) {
  OnDisk file;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return file;
  file.exists = true;
  if (S_ISLNK(st.st_mode)) {
    file.link = true;
    std::string target(size_t(st.st_size) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length >= 0) file.linkTarget = target.substr(0, size_t(length));
    if (::stat(path.c_str(), &st) != 0) return file;
  }
  file.size = uint64_t(st.st_size);
  return file;
}

// A file whose contents are being compared with a member's.
struct Comparing {
  size_t file = 0;
  os::FileHandle fd;
  std::atomic<bool> differs{false};
};

// Compares the member's data, read now, with its file's contents: what
// lies in the archive's mapping on the comparisons' threads, what libarchive
// made (inflated) at once. False when it is known at once to differ.
bool Compare(ArchiveContents& contents, Comparing& comparing, uint64_t size,
             Comparisons& comparisons, std::vector<char>& buffer) {
  uint64_t at = 0;
  bool fits = true;
  const bool read = contents.read([&](std::span<const char> block) {
    fits = block.size() <= size - at;
    if (!fits) return false;
    if (contents.lies(block)) {
      comparisons.add(block, comparing.fd.fd(), at, comparing.differs);
    } else if (!FileHas(comparing.fd.fd(), at, block, buffer)) {
      comparing.differs = true;
    }
    at += block.size();
    return !comparing.differs;
  });
  return read && fits && at == size && !comparing.differs;
}

}  // namespace

ArchiveCheck CheckArchive(const std::string& archive, const std::vector<std::string>& files) {
  ArchiveCheck check{
      .made = true, .error = "", .files = std::vector<Held>(files.size(), Held::Missing)};
  struct stat st {};
  if (::stat(archive.c_str(), &st) != 0) {
    check.made = false;
    return check;
  }
  // The files by their own names, and each as it is on disk.
  std::unordered_map<std::string_view, std::vector<size_t>> byName;
  std::vector<OnDisk> disk(files.size());
  for (size_t f = 0; f < files.size(); ++f) {
    disk[f] = Look(files[f]);
    if (disk[f].exists)
      byName[std::string_view(files[f]).substr(files[f].rfind('/') + 1)].push_back(f);
  }
  // One pass reads each member that may be a file not held yet, and
  // compares it with the first such file of its size. Only a member that
  // more files of one name and size may be needs another pass, for the
  // next of them.
  std::vector<std::vector<size_t>> rest;  // by member: the files a pass did not compare
  Comparisons comparisons;
  // The files compared but not yet known to be held, a bounded number, so
  // that their mappings stay few.
  std::deque<Comparing> comparing;
  const auto settle = [&] {
    comparisons.wait();
    for (const Comparing& c : comparing)
      if (!c.differs) check.files[c.file] = Held::Yes;
    comparing.clear();
  };
  constexpr size_t kMostComparing = 256;
  std::vector<char> buffer;  // of the comparisons made at once
  const auto anyLeft = [&] {
    return std::any_of(rest.begin(), rest.end(), [](const auto& r) { return !r.empty(); });
  };
  for (bool first = true; first || anyLeft(); first = false) {
    // Every byte is compared with the file's own, which a CRC would only
    // repeat at a cost.
    ArchiveContents contents(archive, ArchiveContents::LzhNames::Bytes,
                             ArchiveContents::Crc::Skipped);
    for (size_t m = 0;; ++m) {
      const std::optional<ArchiveMember> member = contents.next();
      if (!member) break;
      if (first) rest.emplace_back();
      if (member->folder) continue;
      std::vector<size_t> claims;
      if (first) {
        const std::string_view name = Relative(member->name);
        const auto found = byName.find(name.substr(name.rfind('/') + 1));
        if (found == byName.end()) continue;
        for (const size_t f : found->second) {
          if (!MayStandFor(name, files[f])) continue;
          if (check.files[f] == Held::Missing) check.files[f] = Held::Differs;
          if (disk[f].link && member->linkTarget == disk[f].linkTarget) {
            check.files[f] = Held::Yes;  // stored as the link it is
          } else if (member->linkTarget.empty() && member->size == disk[f].size) {
            claims.push_back(f);
          }
        }
      } else if (m < rest.size()) {
        claims = std::move(rest[m]);
        rest[m].clear();
      }
      std::erase_if(claims, [&](size_t f) { return check.files[f] == Held::Yes; });
      if (claims.empty()) continue;
      rest[m].assign(claims.begin() + 1, claims.end());
      const size_t f = claims.front();
      // A member whose data needs a password is taken by its name and size.
      if (member->encrypted) {
        check.files[f] = Held::Yes;
        continue;
      }
      Comparing& c = comparing.emplace_back();
      c.file = f;
      c.fd = os::FileHandle(::open(files[f].c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
      if (!c.fd || !Compare(contents, c, disk[f].size, comparisons, buffer)) c.differs = true;
      if (comparing.size() >= kMostComparing) settle();
    }
    settle();
    if (first && !contents.error().empty() && rest.empty()) {
      check.error = contents.error();
      return check;
    }
  }
  return check;
}

std::string CheckReport(std::string_view tool, const ArchiveCheck& check, size_t file,
                        std::string_view path) {
  const std::string maker = dialogs::UpperCase(tool) + " MADE AN ARCHIVE ";
  if (!check.made) return dialogs::UpperCase(tool) + " MADE NO ARCHIVE: " + std::string(path);
  if (!check.error.empty()) return maker + "THAT CANNOT BE READ: " + std::string(path);
  switch (check.files[file]) {
    case Held::Yes:
      return "";
    case Held::Missing:
      return maker + "WITHOUT " + std::string(path);
    case Held::Differs:
      return maker + "WHERE " + std::string(path) + " DIFFERS";
  }
  return "";
}

}  // namespace shell
