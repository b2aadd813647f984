// Tools::QZReadFile: reads one whole file on a background thread and hands the reader to a
// callback on the main thread.
//
// A static table (Reading) holds the reads in progress, at most one per path: StartRead registers
// a reader and starts it only when its path was free, so a second StartRead of a path being read
// returns a reader that never starts and never calls back. The path stays registered until the
// completion step on the main thread has run the callback, so a StartRead of the same path from
// inside the callback is refused too.
//
// Completion (main thread, through QZPlat::Loom::DispatchToMainThread in safe mode): the callback
// gets the reader (data holds the bytes, or nothing with haveError set for a missing or unreadable
// file); then data and the callback are cleared and the path is unregistered, also when the
// callback throws (the facade logs that). Take `data` inside the callback.
//
// Threads: the static operations may run on any thread; StartReading is called on the main thread
// (it makes sure the facade's main-thread pump exists). Reads run each on their own thread of
// lowest priority and finish in any order.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/call_back.h"

namespace QZPlat {
class LoomThread;
}

namespace Tools {

class QZReadFile : public std::enable_shared_from_this<QZReadFile> {
 public:
  using Callback = CallBackArg<std::shared_ptr<QZReadFile>>;

  // Sets the path and the callback; registers and starts nothing.
  QZReadFile(std::string path, Callback EndCallback);
  ~QZReadFile();
  QZReadFile(const QZReadFile&) = delete;
  QZReadFile& operator=(const QZReadFile&) = delete;

  // A reader for `path`, started when AddReading accepts it; returned in either case.
  static std::shared_ptr<QZReadFile> StartRead(const std::string& path, Callback callback);
  // False when `read`'s path is registered already; else registers it (one holding of the lock).
  static bool AddReading(const std::shared_ptr<QZReadFile>& read);
  static bool IsReading(const std::string& path);
  // The progress of the reader registered for `path`; 0 when there is none.
  static float GetReadProcess(const std::string& path);

  // Starts the read on a new background thread of lowest priority. Main thread.
  void StartReading();

  const std::string& path() const { return path_; }
  // The file's bytes once read; nothing before, on failure, and after the completion step.
  std::optional<std::vector<std::uint8_t>> data() const;
  void SetData(std::optional<std::vector<std::uint8_t>> d);
  // Never advanced by the reader; scripts may set it.
  float process() const { return process_.load(std::memory_order_relaxed); }
  void SetProcess(float p) { process_.store(p, std::memory_order_relaxed); }
  bool haveError() const { return have_error_.load(std::memory_order_acquire); }
  void SetHaveError(bool e) { have_error_.store(e, std::memory_order_release); }

 private:
  void Run();
  void OnComplete();
  void DestroySelf();

  // Reading: the reads in progress by path.
  static std::mutex reading_lock_;  // guards Reading
  static std::map<std::string, std::shared_ptr<QZReadFile>> Reading;

  const std::string path_;
  mutable std::mutex data_lock_;  // guards data_ (written by the read thread, read by scripts)
  std::optional<std::vector<std::uint8_t>> data_;
  std::atomic<float> process_{0.0f};
  std::atomic<bool> have_error_{false};
  // Set and cleared on the main thread only.
  Callback callback_;
  std::shared_ptr<QZPlat::LoomThread> readThread;
};

}  // namespace Tools
