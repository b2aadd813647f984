/*
 * Collects a response body chunk by chunk, or passes it on in pieces, and reports progress. The
 * base handler appends under a mutex and hands out copies, so a reader never holds a reference
 * into a buffer that is still growing.
 */
#include "engine/web/download_handler.h"

#include <algorithm>

namespace qz::engine {

std::vector<std::uint8_t> DownloadHandler::data() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_;
}

std::string DownloadHandler::text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::string(data_.begin(), data_.end());
}

bool DownloadHandler::ReceiveData(std::span<const std::uint8_t> chunk) {
  Append(chunk);
  return true;
}

void DownloadHandler::Append(std::span<const std::uint8_t> chunk) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    data_.insert(data_.end(), chunk.begin(), chunk.end());
  }
  received_.fetch_add(chunk.size(), std::memory_order_acq_rel);
}

float DownloadHandler::GetProgress() const {
  const std::uint64_t len = contentLength();
  // A length of 0 counts as not announced, so progress jumps from 0 to 1 when the handler is
  // marked done.
  if (len == 0) return isDone() ? 1.0f : 0.0f;
  return static_cast<float>(static_cast<double>(received()) / static_cast<double>(len));
}

void DownloadHandler::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  data_.clear();
  received_.store(0);
  content_length_.store(0);
  done_.store(false);
}

bool DownloadHandlerScript::ReceiveData(std::span<const std::uint8_t> chunk) {
  if (buffer_.empty()) return ReceiveData(chunk, chunk.size());
  while (!chunk.empty()) {
    const std::size_t n = std::min(chunk.size(), buffer_.size());
    std::copy_n(chunk.begin(), n, buffer_.begin());
    chunk = chunk.subspan(n);
    // A 10-byte chunk with a 4-byte buffer arrives as pieces of 4, 4 and 2. The last piece leaves
    // two old bytes behind it, which is why n is passed along.
    if (!ReceiveData(std::span<const std::uint8_t>(buffer_), n)) return false;
  }
  return true;
}

std::shared_ptr<Texture2D> DownloadHandlerTexture::texture() const {
  std::lock_guard<std::mutex> lock(texture_mutex_);
  return texture_;
}

void DownloadHandlerTexture::CompleteContent() {
  const std::vector<std::uint8_t> body = data();
  std::shared_ptr<Texture2D> t = Texture2D::Decode(body);
  if (t && !readable_) t->Apply(false, true);
  // Decoding runs before the lock is taken, so texture() waits only for the pointer swap.
  std::lock_guard<std::mutex> lock(texture_mutex_);
  texture_ = std::move(t);
}

}  // namespace qz::engine
