#include "storage/qz_read_file.h"

#include <exception>
#include <utility>

#include "foundation/loom.h"
#include "foundation/qz_logger.h"
#include "storage/qz_file_tools.h"

namespace Tools {

std::mutex QZReadFile::reading_lock_;
std::map<std::string, std::shared_ptr<QZReadFile>> QZReadFile::Reading;

QZReadFile::QZReadFile(std::string path, Callback EndCallback)
    : path_(std::move(path)), callback_(std::move(EndCallback)) {}

QZReadFile::~QZReadFile() = default;

std::shared_ptr<QZReadFile> QZReadFile::StartRead(const std::string& path, Callback callback) {
  auto reader = std::make_shared<QZReadFile>(path, std::move(callback));
  if (AddReading(reader)) reader->StartReading();
  return reader;
}

bool QZReadFile::AddReading(const std::shared_ptr<QZReadFile>& read) {
  if (!read) return false;
  std::lock_guard lock(reading_lock_);
  return Reading.emplace(read->path_, read).second;
}

bool QZReadFile::IsReading(const std::string& path) {
  std::lock_guard lock(reading_lock_);
  return Reading.count(path) != 0;
}

float QZReadFile::GetReadProcess(const std::string& path) {
  std::shared_ptr<QZReadFile> reader;
  {
    std::lock_guard lock(reading_lock_);
    auto it = Reading.find(path);
    if (it == Reading.end()) return 0.0f;
    reader = it->second;
  }
  return reader->process();
}

std::optional<std::vector<std::uint8_t>> QZReadFile::data() const {
  std::lock_guard lock(data_lock_);
  return data_;
}

void QZReadFile::SetData(std::optional<std::vector<std::uint8_t>> d) {
  std::lock_guard lock(data_lock_);
  data_ = std::move(d);
}

void QZReadFile::StartReading() {
  QZPlat::Loom::Init();
  // The thread keeps the reader alive until the completion step has been handed over.
  readThread = QZPlat::Loom::StartSingleThread([self = shared_from_this()] { self->Run(); },
                                               QZPlat::ThreadPriority::Lowest, false);
}

void QZReadFile::Run() {
  try {
    std::optional<std::vector<std::uint8_t>> bytes = QZFileTools::ReadFile(path_);
    if (!bytes) {
      QZLogger::Log("文件不存在:" + path_, "ReadFile");
      SetHaveError(true);
    } else {
      SetData(std::move(bytes));
    }
  } catch (const std::exception& e) {
    QZLogger::Log(std::string(e.what()) + "/n/n", "ReadFile");
    SetHaveError(true);
  }
  QZPlat::Loom::DispatchToMainThread([self = shared_from_this()] { self->OnComplete(); }, false, true);
}

void QZReadFile::OnComplete() {
  // Clean-up and unregistering happen whatever the callback does; its error then goes on to the
  // facade's safe mode, which logs it.
  struct Finish {
    QZReadFile* reader;
    ~Finish() {
      std::shared_ptr<QZReadFile> keep = reader->shared_from_this();
      reader->DestroySelf();
      std::lock_guard lock(reading_lock_);
      auto it = Reading.find(reader->path_);
      if (it != Reading.end() && it->second.get() == reader) Reading.erase(it);
    }
  } finish{this};
  if (callback_) {
    Callback cb = callback_;  // the callback may replace or clear it while it runs
    cb(shared_from_this());
  } else {
    QZLogger::Log("回调为null", "ReadFile", "OnComplete");
  }
}

void QZReadFile::DestroySelf() {
  SetData(std::nullopt);
  callback_ = nullptr;
  readThread.reset();
}

}  // namespace Tools
