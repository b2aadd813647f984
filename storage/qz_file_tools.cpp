#include "storage/qz_file_tools.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/web/web_request.h"

namespace fs = std::filesystem;
using qz::engine::Sprite;
using qz::engine::Texture2D;
using qz::engine::WebRequest;
using qz::engine::Yield;

namespace Tools {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

// Closes a descriptor on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the close's own failure (a delayed write error).
  int Close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name in the folder of `path` that no other writer of this process picks: the file name with
// the process id and a counter.
std::string TempNameBeside(const std::string& path) {
  static std::atomic<std::uint64_t> counter{0};
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // Cut, so that a long file name still leaves room for the suffix within the name limit.
  const std::string name = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 64);
  return folder + "." + name + ".writing-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// Locks, retrying a wait that a signal broke.
int Flock(int fd, int op) {
  int r;
  do {
    r = ::flock(fd, op);
  } while (r != 0 && errno == EINTR);
  return r;
}

std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture) {
  return Sprite::Create(texture,
                        qz::engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                        qz::engine::Vector2{0, 0});
}

// The cache-or-download steps: first step reads the cache, a later one takes the download over.
class LoadSpriteRoutine : public qz::engine::Routine {
 public:
  LoadSpriteRoutine(qz::engine::Handle<QZFileTools> owner, std::string localPath, std::string url,
                    QZFileTools::SpriteCallback callback, std::any extParam)
      : owner_(std::move(owner)),
        local_path_(std::move(localPath)),
        url_(std::move(url)),
        callback_(std::move(callback)),
        ext_param_(std::move(extParam)) {}

  Yield Resume() override {
    if (!request_) {
      if (auto bytes = QZFileTools::ReadFile(local_path_)) {
        auto texture = std::make_shared<Texture2D>(4, 4, qz::engine::TextureFormat::ARGB32, false);
        if (texture->LoadImage(*bytes)) {
          callback_(WholeSprite(texture), ext_param_);
          return Yield::Done();
        }
        // A damaged cache file is refreshed from the url rather than shown as a broken image.
        qz::engine::Log::Warning("QZFileTools: the cached file " + local_path_ + " is no image; downloading " + url_);
      }
      request_ = WebRequest::GetTexture(url_, false);
      return Yield::Until(request_->SendWebRequest());
    }
    std::shared_ptr<Sprite> sprite;
    auto* handler = dynamic_cast<qz::engine::DownloadHandlerTexture*>(request_->downloadHandler().get());
    std::shared_ptr<Texture2D> texture = handler != nullptr ? handler->texture() : nullptr;
    if (request_->result() == WebRequest::Result::Success && request_->responseCode() == 200 && texture) {
      sprite = WholeSprite(texture);
      const std::vector<std::uint8_t> png = texture->EncodeToPNG();
      if (QZFileTools* tools = owner_.Get()) {
        tools->SaveLocalData(local_path_, png);
      } else {
        throw std::runtime_error("QZFileTools: the component was destroyed during the download of " + url_);
      }
    }
    request_.reset();
    callback_(sprite, ext_param_);
    return Yield::Done();
  }

 private:
  qz::engine::Handle<QZFileTools> owner_;
  std::string local_path_;
  std::string url_;
  QZFileTools::SpriteCallback callback_;
  std::any ext_param_;
  std::shared_ptr<WebRequest> request_;
};

}  // namespace

qz::engine::Handle<QZFileTools> QZFileTools::_instance;

qz::engine::Handle<QZFileTools> QZFileTools::instance() {
  if (!_instance) {
    qz::engine::ObjectHandle object = qz::engine::Engine::Get().CreateObject("QZFileTools");
    _instance = object->AddComponent<QZFileTools>();
  }
  return _instance;
}

std::optional<std::vector<std::uint8_t>> QZFileTools::ReadFile(const std::string& path) {
  // Non-blocking open: a pipe or device at the path is refused below instead of stalling the open.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowErrno("cannot open", path);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowErrno("cannot read", path);
  if (!S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return std::nullopt;  // a folder is no file
    throw std::system_error(EINVAL, std::generic_category(), "not a regular file " + path);
  }
  // Never waits: a file that another writer holds locked is an error now, not a frozen frame.
  if (Flock(fd.get(), LOCK_SH | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) ThrowErrno("cannot read (locked by another writer)", path);
    ThrowErrno("cannot lock", path);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot read", path);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), block, block + n);
  }
  return bytes;
}

void QZFileTools::WriteFile(const std::string& path, std::span<const std::uint8_t> data) {
  // The bytes go to a new file beside the target, which is renamed over it only once they are all
  // on disk: a write that fails (a full disk, say) leaves the old file as it was.
  std::string temp;
  int raw = -1;
  for (int attempt = 0; raw < 0; ++attempt) {
    temp = TempNameBeside(path);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && (errno != EEXIST || attempt == 100)) ThrowErrno("cannot create", path);
  }
  Fd fd(raw);
  const auto fail = [&temp, &path](const char* what) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    ThrowErrno(what, path);
  };
  // Held until the file is in place, so the file at `path` is never seen unlocked half written.
  if (Flock(fd.get(), LOCK_EX) != 0) fail("cannot lock");
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fdatasync(fd.get()) != 0) fail("cannot write");
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace");
  if (fd.Close() != 0) ThrowErrno("cannot write", path);
}

bool QZFileTools::DelFile(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return false;  // gone meanwhile
    ThrowErrno("cannot delete", path);
  }
  return true;
}

bool QZFileTools::IsFileInUse(const std::string& fileName) {
  Fd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return true;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // a folder or pipe is no file to open
  return Flock(fd.get(), LOCK_EX | LOCK_NB) != 0;  // closing the descriptor releases the lock
}

void QZFileTools::SaveLocalData(const std::string& path, std::span<const std::uint8_t> data) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    throw std::invalid_argument("SaveLocalData: the path \"" + path + "\" has no folder part");
  }
  const std::string folder = path.substr(0, slash + 1);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder);
  WriteFile(path, data);
}

std::shared_ptr<qz::engine::Routine> QZFileTools::LoadSprite(const std::string& localPath, const std::string& url,
                                                             SpriteCallback callback, std::any extParam) {
  if (!callback) throw std::invalid_argument("LoadSprite: the callback is required");
  return std::make_shared<LoadSpriteRoutine>(qz::engine::Handle<QZFileTools>::From(this), localPath, url,
                                             std::move(callback), std::move(extParam));
}

qz::engine::Coroutine QZFileTools::StartLoadSprite(const std::string& localPath, const std::string& url,
                                                   SpriteCallback callback, std::any extParam) {
  return StartCoroutine(LoadSprite(localPath, url, std::move(callback), std::move(extParam)));
}

}  // namespace Tools
