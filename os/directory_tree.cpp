#include "os/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "os/parallel.h"

#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif

namespace os {

namespace {

// Blocks of name bytes that never move once written, one set per reader
// thread. Each name is followed by a NUL, so it opens as it is.
class NameArena {
 public:
  std::string_view add(std::string_view name) {
    const size_t size = name.size() + 1;
    if (used_ + size > kBlockSize) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(kBlockSize, size)));
      used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, name.data(), name.size());
    at[name.size()] = '\0';
    used_ += size;
    return {at, name.size()};
  }

 private:
  static constexpr size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  // Starts as if a block were full, so the first name allocates one.
  size_t used_ = kBlockSize;
};

}  // namespace

// The name storage a tree's entries point into.
struct DirectoryTree::Names {
  std::vector<NameArena> arenas;
};

namespace {

// Read keeps kUnreadable nodes as entries without children but drops kLeftOut ones. A node stays
// kPending until a thread has dealt with its directory.
enum class NodeState : uint8_t { kPending, kRead, kUnreadable, kLeftOut };

// A directory as the readers find it: its children, found together in one
// read, get consecutive numbers. Its state is set last, so that a thread
// that sees it read also sees its children.
struct RawNode {
  std::string_view name;
  uint32_t firstChild = 0;
  uint32_t childCount = 0;
  std::atomic<NodeState> state = NodeState::kPending;
};

// Numbered nodes that reader threads allocate and fill at the same time.
// Chunks never move, so a node stays where it was put while others grow.
class NodeStore {
 public:
  static constexpr uint32_t kChunkBits = 16;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr uint32_t kMaxChunks = 1u << 14;
  static constexpr uint64_t kCapacity = uint64_t(kMaxChunks) * kChunkSize;

  NodeStore() : chunks_(new std::atomic<RawNode*>[kMaxChunks]) {
    for (uint32_t i = 0; i < kMaxChunks; ++i) chunks_[i].store(nullptr);
  }
  ~NodeStore() {
    for (uint32_t i = 0; i < kMaxChunks; ++i) delete[] chunks_[i].load();
  }
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  // Numbers for n new nodes, or none when the store is full.
  std::optional<uint32_t> allocate(uint32_t n) {
    const uint64_t base = count_.fetch_add(n);
    if (base + n > kCapacity) return std::nullopt;
    for (uint64_t c = base >> kChunkBits; c <= (base + n - 1) >> kChunkBits; ++c) {
      if (chunks_[c].load(std::memory_order_acquire)) continue;
      std::lock_guard lock(growth_);
      if (!chunks_[c].load(std::memory_order_relaxed))
        chunks_[c].store(new RawNode[kChunkSize], std::memory_order_release);
    }
    return uint32_t(base);
  }

  RawNode& at(uint32_t i) {
    return chunks_[i >> kChunkBits].load(std::memory_order_acquire)[i & (kChunkSize - 1)];
  }
  // Numbers given out so far (some may lie past a full store).
  uint64_t allocated() const { return count_.load(); }

 private:
  std::unique_ptr<std::atomic<RawNode*>[]> chunks_;
  std::atomic<uint64_t> count_{0};
  std::mutex growth_;
};

// What tells one mount from another: the mount id where the kernel gives it
// (bind mounts of the same file system differ), else the device.
struct MountIdentity {
  uint64_t mountId = 0;
  uint32_t devMajor = 0, devMinor = 0;
  bool hasMountId = false;
  bool operator==(const MountIdentity&) const = default;
};

std::optional<MountIdentity> IdentityOf(int fd) {
  struct statx sx {};
  // The empty path with AT_EMPTY_PATH asks about the open descriptor itself, so the directory
  // checked is the very one that is read afterwards.
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0) return std::nullopt;
  MountIdentity id;
  id.hasMountId = (sx.stx_mask & STATX_MNT_ID) != 0;
  if (id.hasMountId) id.mountId = sx.stx_mnt_id;
  id.devMajor = sx.stx_dev_major;
  id.devMinor = sx.stx_dev_minor;
  return id;
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The descriptor of a read directory whose subdirectories are still to be
// opened: each is opened relative to it, so no path is ever joined and a
// tree of any depth is read. The tasks of its subdirectories hold it until
// they have opened theirs; the last one closes it.
class DirectoryDescriptor {
 public:
  DirectoryDescriptor(int fd, std::atomic<int>& openCount) : fd_(fd), openCount_(openCount) {
    ++openCount_;
  }
  ~DirectoryDescriptor() {
    ::close(fd_);
    --openCount_;
  }
  DirectoryDescriptor(const DirectoryDescriptor&) = delete;
  DirectoryDescriptor& operator=(const DirectoryDescriptor&) = delete;
  int fd() const { return fd_; }

 private:
  const int fd_;
  std::atomic<int>& openCount_;
};

// A read directory as the way down to its subdirectories: its node, its
// parent, and its descriptor for as long as that is open.
struct DirectoryLink {
  std::shared_ptr<const DirectoryLink> parent;  // empty for the root
  uint32_t node = 0;
  std::weak_ptr<const DirectoryDescriptor> descriptor;
};

// Directories to read: a run of siblings, the nodes [next, end), with the
// directory they lie in and that one's descriptor, held until the last of
// them is opened (empty when the parent could not be kept open: it is then
// opened again on the way down from the nearest directory that is). A run
// stands for all the subdirectories of one directory, however many, so
// the stacks of the readers hold a run a level.
struct Task {
  uint32_t next = 0, end = 0;
  std::shared_ptr<const DirectoryLink> parent;  // empty for the root
  std::shared_ptr<const DirectoryDescriptor> parentDescriptor;

  uint32_t size() const { return end - next; }
  // The first directory of the run as a run of its own, and the run
  // without it.
  Task takeFirst() {
    Task first{next, next + 1, parent, parentDescriptor};
    ++next;
    return first;
  }
};

// How many descriptors the readers may keep open at once: a share of this
// program's limit, so that it is never the reading that runs out.
int DescriptorBudget() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return int(std::clamp<rlim_t>(limit.rlim_cur / 4, 16, 8192));
}

// The reader threads share one pool of directories still to read. Each
// thread works depth first on a stack of its own and hands the oldest half
// of it to the pool whenever another thread waits for work.
class TreeReader {
 public:
  TreeReader(NodeStore& store, std::string rootPath, MountIdentity rootMount, unsigned workers)
      : store_(store),
        rootPath_(std::move(rootPath)),
        rootMount_(rootMount),
        workers_(workers),
        descriptorBudget_(DescriptorBudget()) {}

  // Reads the root and the directories on the way down to `first` (a path
  // relative to the root), then what lies below `first`, depth first, up
  // to kNearbyDirectories; everything else is left for run().
  void prime(std::string_view first, NameArena& names) {
    constexpr size_t kNearbyDirectories = 1000;
    std::vector<Task> local;
    std::vector<std::string_view> children;
    std::vector<char> buffer(1 << 16);
    Task task{0, 1, nullptr, nullptr};
    size_t before = 0;  // runs in `local` from outside the last directory read
    for (;;) {
      before = local.size();
      readDirectory(std::move(task), names, buffer, children, local);
      while (!first.empty() && first.front() == '/') first.remove_prefix(1);
      const std::string_view part = first.substr(0, first.find('/'));
      first.remove_prefix(part.size());
      if (part.empty() || local.size() == before || stopping()) break;
      // The run just read holds the next directory of the way: it is taken
      // out, its siblings before and after it stay runs of their own.
      Task& run = local.back();
      uint32_t at = run.next;
      while (at < run.end && store_.at(at).name != part) ++at;
      if (at == run.end) break;
      Task after{at + 1, run.end, run.parent, run.parentDescriptor};
      task = Task{at, at + 1, run.parent, run.parentDescriptor};
      run.end = at;
      if (run.size() == 0) local.pop_back();
      if (after.size() > 0) local.push_back(std::move(after));
    }
    for (size_t budget = kNearbyDirectories; budget > 0 && local.size() > before && !stopping();
         --budget)
      readDirectory(takeNext(local), names, buffer, children, local);
    std::lock_guard lock(mutex_);
    pool_ = std::move(local);
  }

  void run(std::vector<NameArena>& arenas) {
    if (stopping()) return;
    InParallel(workers_, [&](size_t i) { work(arenas[i]); });
  }

  // Makes the threads end soon, with the tree unfinished: each looks at
  // this between two reads of a directory's records.
  void stop() {
    stopping_.store(true);
    std::lock_guard lock(mutex_);
    finished_ = true;
    wake_.notify_all();
  }

  // How many directories have been read.
  uint64_t reads() const { return reads_.load(std::memory_order_relaxed); }

 private:
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }

  void work(NameArena& names) {
    std::vector<Task> local;
    std::vector<std::string_view> children;
    std::vector<char> buffer(1 << 16);
    while (takeWork(local)) {
      while (!local.empty() && !stopping()) {
        readDirectory(takeNext(local), names, buffer, children, local);
        if (idle_.load(std::memory_order_relaxed) > 0) share(local);
      }
    }
  }

  // The next directory depth first: the first of the newest run.
  static Task takeNext(std::vector<Task>& local) {
    Task next = local.back().takeFirst();
    if (local.back().size() == 0) local.pop_back();
    return next;
  }

  // Opens the directory of a task: the root by its path, any other relative
  // to its parent, never through a symbolic link, so no loop can form.
  int open(Task& task) const {
    if (!task.parent) return ::open(rootPath_.c_str(), kDirectoryFlags);
    const char* name = store_.at(task.next).name.data();
    if (task.parentDescriptor) {
      const int fd = ::openat(task.parentDescriptor->fd(), name, kDirectoryFlags | O_NOFOLLOW);
      task.parentDescriptor.reset();  // the last of its subdirectories closes it
      return fd;
    }
    // The parent was not kept open: down again from the nearest directory
    // that is (the root always is).
    std::vector<const DirectoryLink*> way;
    std::shared_ptr<const DirectoryDescriptor> from;
    for (const DirectoryLink* at = task.parent.get(); at; at = at->parent.get()) {
      if ((from = at->descriptor.lock())) break;
      way.push_back(at);
    }
    if (!from) return -1;
    int fd = -1;
    for (auto at = way.rbegin(); at != way.rend(); ++at) {
      const int next = ::openat(fd < 0 ? from->fd() : fd, store_.at((*at)->node).name.data(),
                                kDirectoryFlags | O_NOFOLLOW);
      if (fd >= 0) ::close(fd);
      if (next < 0) return -1;
      fd = next;
    }
    const int opened = ::openat(fd < 0 ? from->fd() : fd, name, kDirectoryFlags | O_NOFOLLOW);
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return opened;
  }

  // Reads the one directory of `task`, and adds the run of its
  // subdirectories to `local`.
  void readDirectory(Task task, NameArena& names, std::vector<char>& buffer,
                     std::vector<std::string_view>& children, std::vector<Task>& local) {
    RawNode& node = store_.at(task.next);
    const int fd = open(task);
    reads_.fetch_add(1, std::memory_order_relaxed);
    if (fd < 0) {
      node.state.store(errno == EACCES || errno == EPERM ? NodeState::kUnreadable
                                                         : NodeState::kLeftOut);
      return;
    }
    if (task.parent) {
      const std::optional<MountIdentity> mount = IdentityOf(fd);
      if (!mount || *mount != rootMount_) {
        ::close(fd);
        node.state.store(NodeState::kLeftOut);
        return;
      }
    }
    children.clear();
    bool readFailed = false;
    for (;;) {
      if (stopping()) {
        ::close(fd);  // left pending: the tree is not read to its end
        return;
      }
      const ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        readFailed = true;
        break;
      }
      for (ssize_t pos = 0; pos < n;) {
        const auto* d = reinterpret_cast<const struct dirent64*>(buffer.data() + pos);
        pos += d->d_reclen;
        if (d->d_name[0] == '.') continue;  // ".", ".." and hidden directories
        bool isDirectory = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN) {
          struct stat st {};
          isDirectory =
              ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDirectory) children.push_back(names.add(d->d_name));
      }
    }
    const NodeState state =
        readFailed && children.empty() ? NodeState::kUnreadable : NodeState::kRead;
    const std::optional<uint32_t> base =
        children.empty() ? std::nullopt : store_.allocate(uint32_t(children.size()));
    if (base) {
      for (size_t i = 0; i < children.size(); ++i)
        store_.at(*base + uint32_t(i)).name = children[i];
      node.firstChild = *base;
      node.childCount = uint32_t(children.size());
    }
    node.state.store(state, std::memory_order_release);
    if (!base) {
      ::close(fd);
      return;
    }
    // Kept open for the subdirectories while the budget allows (the root
    // always), else they open it again on their way down.
    std::shared_ptr<const DirectoryDescriptor> descriptor;
    if (!task.parent || openDescriptors_.load() < descriptorBudget_) {
      descriptor = std::make_shared<const DirectoryDescriptor>(fd, openDescriptors_);
      if (!task.parent) rootDescriptor_ = descriptor;  // for the whole reading
    } else {
      ::close(fd);
    }
    const auto link = std::make_shared<const DirectoryLink>(
        DirectoryLink{std::move(task.parent), task.next, descriptor});
    local.push_back({*base, *base + uint32_t(children.size()), link, std::move(descriptor)});
  }

  // Waits for work from the pool; false when every thread waits and the
  // pool is empty, that is when the whole tree is read.
  bool takeWork(std::vector<Task>& local) {
    std::unique_lock lock(mutex_);
    if (stopping_.load()) return false;
    idle_.fetch_add(1);
    while (pool_.empty()) {
      if (idle_.load() == workers_ || finished_) {
        finished_ = true;
        wake_.notify_all();
        return false;
      }
      wake_.wait(lock);
    }
    idle_.fetch_sub(1);
    const size_t take = std::max<size_t>(1, pool_.size() / workers_);
    for (size_t i = 0; i < take; ++i) {
      local.push_back(std::move(pool_.back()));
      pool_.pop_back();
    }
    return true;
  }

  // Gives the oldest half of the runs to the pool, or half of the one run
  // there is.
  void share(std::vector<Task>& local) {
    if (local.empty() || (local.size() == 1 && local.front().size() < 2)) return;
    std::lock_guard lock(mutex_);
    if (local.size() == 1) {
      Task& run = local.front();
      const uint32_t middle = run.next + run.size() / 2;
      pool_.push_back({middle, run.end, run.parent, run.parentDescriptor});
      run.end = middle;
    } else {
      const size_t give = local.size() / 2;
      for (size_t i = 0; i < give; ++i) pool_.push_back(std::move(local[i]));
      local.erase(local.begin(), local.begin() + ptrdiff_t(give));
    }
    wake_.notify_all();
  }

  NodeStore& store_;
  const std::string rootPath_;
  const MountIdentity rootMount_;
  const unsigned workers_;
  const int descriptorBudget_;
  std::atomic<int> openDescriptors_{0};
  std::shared_ptr<const DirectoryDescriptor> rootDescriptor_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> pool_;
  std::atomic<unsigned> idle_{0};
  bool finished_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> reads_{0};
};

// Reading a tree waits on the disk more than it computes, and a cold disk
// answers many reads at once: there are more readers than processors.
constexpr unsigned kReaders = 32;

unsigned ReaderThreads(unsigned asked) {
  return asked ? asked : kReaders;
}

}  // namespace

struct DirectoryTreeReading::State {
  std::string root;
  std::shared_ptr<DirectoryTree::Names> names = std::make_shared<DirectoryTree::Names>();
  NodeStore store;
  std::optional<TreeReader> reader;
  std::thread thread;
  std::atomic<bool> primed{false}, done{false};
  std::mutex doneMutex;
  std::condition_variable doneSignal;  // primed or done
  uint64_t readsShown = 0;             // reads counted when tree() last looked
};

DirectoryTreeReading::DirectoryTreeReading(const std::string& root, std::string_view first,
                                           unsigned threads)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.root = root;
  std::optional<MountIdentity> rootMount;
  if (const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); rootFd >= 0) {
    rootMount = IdentityOf(rootFd);
    ::close(rootFd);
  }
  if (!rootMount) {
    s.done = true;
    return;
  }
  const unsigned workers = ReaderThreads(threads);
  s.names->arenas.resize(workers);
  s.store.allocate(1);
  s.reader.emplace(s.store, root, *rootMount, workers);
  // The way to `first`, relative to the root.
  std::string_view rootText = root;
  while (rootText.size() > 1 && rootText.ends_with('/')) rootText.remove_suffix(1);
  const std::string way(first.starts_with(rootText) ? first.substr(rootText.size()) : "");
  const auto announce = [&s](std::atomic<bool>& flag) {
    std::lock_guard lock(s.doneMutex);
    flag.store(true);
    s.doneSignal.notify_all();
  };
  s.thread = std::thread([&s, way, announce] {
    s.reader->prime(way, s.names->arenas[0]);
    announce(s.primed);
    s.reader->run(s.names->arenas);
    announce(s.done);
  });
}

DirectoryTreeReading::~DirectoryTreeReading() {
  if (!state_->thread.joinable()) return;
  state_->reader->stop();
  state_->thread.join();
}

bool DirectoryTreeReading::done() const {
  return state_->done.load();
}

void DirectoryTreeReading::wait() {
  if (state_->thread.joinable()) state_->thread.join();
}

bool DirectoryTreeReading::waitFor(int ms) {
  std::unique_lock lock(state_->doneMutex);
  return state_->doneSignal.wait_for(lock, std::chrono::milliseconds(ms),
                                     [this] { return state_->done.load(); });
}

bool DirectoryTreeReading::waitForFirst(int ms) {
  std::unique_lock lock(state_->doneMutex);
  return state_->doneSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] {
    return state_->primed.load() || state_->done.load();
  });
}

bool DirectoryTreeReading::changed() const {
  return state_->reader && state_->reader->reads() != state_->readsShown;
}

DirectoryTree DirectoryTreeReading::tree() {
  State& s = *state_;
  DirectoryTree tree;
  tree.root_ = s.root;
  if (!s.reader) return tree;
  s.readsShown = s.reader->reads();
  if (s.store.at(0).state.load(std::memory_order_acquire) != NodeState::kRead) return tree;

  // Depth first from the root, each parent's children in the order read;
  // the stack holds one frame a level, however many children wait.
  struct Frame {
    uint32_t node, index, depth, next;
  };
  // Every directory found so far, at most: the tree never grows its arrays.
  const size_t found = size_t(std::min<uint64_t>(s.store.allocated(), NodeStore::kCapacity));
  tree.entries_.reserve(found);
  tree.unreadable_.reserve(found);
  tree.entries_.push_back({{}, 0, 0, 0, 0});
  tree.unreadable_.push_back(false);
  std::vector<Frame> stack{{0, 0, 0, 0}};
  uint32_t lastId = 0;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const RawNode& parent = s.store.at(frame.node);
    if (frame.next == parent.childCount) {
      stack.pop_back();
      continue;
    }
    const uint32_t node = parent.firstChild + frame.next++;
    const uint32_t parentIndex = frame.index, depth = frame.depth + 1;
    const RawNode& raw = s.store.at(node);
    const NodeState state = raw.state.load(std::memory_order_acquire);
    if (state == NodeState::kLeftOut) continue;
    const uint32_t index = uint32_t(tree.entries_.size());
    tree.entries_.push_back({raw.name, parentIndex, depth, 0, node});
    tree.unreadable_.push_back(state == NodeState::kUnreadable);
    lastId = std::max(lastId, node);
    if (state == NodeState::kRead && raw.childCount > 0) stack.push_back({node, index, depth, 0});
  }
  tree.indexOfId_.assign(size_t(lastId) + 1, 0);
  for (size_t i = tree.entries_.size(); i-- > 0;) {
    DirectoryTree::Entry& e = tree.entries_[i];
    tree.indexOfId_[e.id] = uint32_t(i + 1);
    e.end = std::max(e.end, uint32_t(i + 1));
    if (i > 0) tree.entries_[e.parent].end = std::max(tree.entries_[e.parent].end, e.end);
  }
  tree.names_ = s.names;
  return tree;
}

DirectoryTree DirectoryTree::Read(const std::string& root, unsigned threads) {
  DirectoryTreeReading reading(root, "", threads);
  reading.wait();
  return reading.tree();
}

std::optional<size_t> DirectoryTree::indexOfId(uint32_t id) const {
  if (id >= indexOfId_.size() || indexOfId_[id] == 0) return std::nullopt;
  return indexOfId_[id] - 1;
}

bool DirectoryTree::isLastChild(size_t i) const {
  // A parent's range closes where its last child's range closes, so equal ends mean that no
  // sibling follows.
  return i == 0 || entries_[i].end == entries_[entries_[i].parent].end;
}

std::string DirectoryTree::fullPath(size_t i) const {
  std::vector<std::string_view> parts;
  for (size_t at = i; at != 0; at = entries_[at].parent) parts.push_back(entries_[at].name);
  std::string path = root_;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (path.empty() || path.back() != '/') path += '/';
    path += *it;
  }
  return path;
}

std::optional<size_t> DirectoryTree::find(std::string_view path) const {
  if (entries_.empty()) return std::nullopt;
  std::string_view rootText = root_;
  while (rootText.size() > 1 && rootText.ends_with('/')) rootText.remove_suffix(1);
  if (!path.starts_with(rootText)) return std::nullopt;
  std::string_view rest = path.substr(rootText.size());
  // Refuses a path that merely begins with the same letters, such as "/homework" for the root
  // "/home". The root "/" is exempt because its slash has already been cut off with the prefix.
  if (!rest.empty() && rest.front() != '/' && rootText != "/") return std::nullopt;
  size_t at = 0;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    size_t child = at + 1;
    while (child < entries_[at].end && entries_[child].name != part) child = entries_[child].end;
    if (child >= entries_[at].end) return std::nullopt;
    at = child;
  }
  return at;
}

}  // namespace os
