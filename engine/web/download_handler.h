// Download handlers: where a web request puts the body it receives.
//
// DownloadHandlerBuffer keeps the body in memory; DownloadHandlerTexture keeps it and decodes it
// into a texture when the transfer ends; DownloadHandlerScript is the base of handlers that see
// every chunk on the main thread (the request's pump delivers them between frames) and may stop
// the transfer by returning false.
//
// Threads: Buffer and Texture handlers receive on the transfer's worker; their results are read on
// the main thread once the request is done. Script handlers are called on the main thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/texture2d.h"

namespace qz::engine {

class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;

  // The body received so far (complete once the request is done). Thread-safe.
  std::vector<std::uint8_t> data() const;
  // The body as UTF-8 text.
  std::string text() const;
  bool isDone() const { return done_.load(std::memory_order_acquire); }

  // Whether ReceiveData must run on the main thread (script handlers).
  virtual bool receivesOnMainThread() const { return false; }
  // One chunk of the body; false stops the transfer.
  virtual bool ReceiveData(std::span<const std::uint8_t> chunk);
  // The length the response announced (Content-Length), before the body.
  virtual void ReceiveContentLengthHeader(std::uint64_t contentLength) {}
  // The body is complete (not called when the transfer failed or was stopped).
  virtual void CompleteContent() {}
  // 0..1 by the announced length; 0 when none was announced.
  virtual float GetProgress() const;

  // Transfer internals.
  void MarkDone() { done_.store(true, std::memory_order_release); }
  void NoteContentLength(std::uint64_t n) { content_length_.store(n, std::memory_order_release); }
  void Reset();

 protected:
  void Append(std::span<const std::uint8_t> chunk);
  std::uint64_t received() const { return received_.load(std::memory_order_acquire); }
  std::uint64_t contentLength() const { return content_length_.load(std::memory_order_acquire); }

 private:
  mutable std::mutex mutex_;  // guards data_
  std::vector<std::uint8_t> data_;
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> content_length_{0};
  std::atomic<bool> done_{false};
};

class DownloadHandlerBuffer : public DownloadHandler {};

class DownloadHandlerTexture : public DownloadHandler {
 public:
  explicit DownloadHandlerTexture(bool readable = true) : readable_(readable) {}
  // The decoded texture once the request is done; null when the body is not a PNG or JPEG image.
  std::shared_ptr<Texture2D> texture() const;
  void CompleteContent() override;

 private:
  bool readable_;
  mutable std::mutex texture_mutex_;  // guards texture_
  std::shared_ptr<Texture2D> texture_;
};

// Base of handlers that take each chunk on the main thread. Made with a buffer size, it copies the
// body into one buffer allocated up front and hands it over piece by piece: each piece is at most
// the buffer's size, and only its first dataLength bytes are valid (the buffer serves the next piece
// too). Made without one, each chunk is handed over as the transfer received it. It keeps no body:
// data() stays empty.
class DownloadHandlerScript : public DownloadHandler {
 public:
  DownloadHandlerScript() = default;
  // A buffer of `bufferSize` bytes (0: no buffer).
  explicit DownloadHandlerScript(std::size_t bufferSize) : buffer_(bufferSize) {}

  bool receivesOnMainThread() const override { return true; }
  // Cuts the chunk into pieces of at most the buffer's size and passes each to the two-argument
  // ReceiveData; stops at the first false.
  bool ReceiveData(std::span<const std::uint8_t> chunk) override;
  std::size_t bufferSize() const { return buffer_.size(); }

 protected:
  // One piece of the body: `data` is the whole buffer (or the received chunk when there is no
  // buffer), of which the first `dataLength` bytes are valid. False stops the transfer.
  virtual bool ReceiveData(std::span<const std::uint8_t> data, std::size_t dataLength) { return true; }

 private:
  std::vector<std::uint8_t> buffer_;
};

}  // namespace qz::engine
