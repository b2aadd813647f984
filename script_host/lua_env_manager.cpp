#include "script_host/lua_env_manager.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "binding/vm.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "platform/crash_report_behaviour.h"
#include "script_host/builtin_pb.h"
#include "script_host/script_file_prefix.h"
#include "script_host/sync_thread_invoke.h"

namespace LuaUsage {

using qz::engine::Engine;
using qz::engine::Handle;

namespace {

// The host as seen from other threads: whether one is alive and where its queue is.
struct CurrentHost {
  std::mutex mutex;  // guards host and queue
  Handle<LuaEnvManager> host;
  std::shared_ptr<ActionQueue> queue;
};

CurrentHost& Current() {
  static CurrentHost current;
  return current;
}

constexpr std::uint8_t kMagic[4] = {0x14, 0x12, 0x08, 0x07};
constexpr std::size_t kHeaderSize = 15;
constexpr std::size_t kKeySize = 10;

void WriteHeader(std::vector<std::uint8_t>& bytes, std::uint8_t fill) {
  std::fill(bytes.begin(), bytes.begin() + 13, fill);
  bytes[13] = 0x0D;
  bytes[14] = 0x0A;
}

// XORs the whole 160-byte blocks at `p` with the 10-byte key repeated (160 bytes hold it a whole
// number of times, so the key restarts at every block) and returns the bytes done. 160 bytes are
// also five 32-byte vectors: where the processor has AVX2 the loop runs on those.
template <int kTag>
[[gnu::always_inline]] inline std::size_t XorBlocks(std::uint8_t* p, std::size_t n, const std::uint8_t* key) {
  constexpr std::size_t kBlock = 160;
  std::uint8_t pattern[kBlock];
  for (std::size_t i = 0; i < kBlock; ++i) pattern[i] = key[i % kKeySize];
  std::size_t done = 0;
  for (; n - done >= kBlock; done += kBlock) {
    std::uint8_t* block = p + done;
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= pattern[i];
  }
  return done;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Chosen at the first call rather than by the loader (an ifunc), which sanitizer runtimes do not
// survive.
__attribute__((target("avx2"))) std::size_t XorBlocksAvx2(std::uint8_t* p, std::size_t n, const std::uint8_t* key) {
  return XorBlocks<1>(p, n, key);
}

std::size_t XorWholeBlocks(std::uint8_t* p, std::size_t n, const std::uint8_t* key) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? XorBlocksAvx2(p, n, key) : XorBlocks<0>(p, n, key);
}
#else
std::size_t XorWholeBlocks(std::uint8_t* p, std::size_t n, const std::uint8_t* key) { return XorBlocks<0>(p, n, key); }
#endif

// The comment line that wahaha1 writes over a descrambled buffer's header.
bool StartsWithScriptHeader(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= kHeaderSize && std::all_of(bytes.begin(), bytes.begin() + 13, [](std::uint8_t b) { return b == '-'; }) &&
         bytes[13] == 0x0D && bytes[14] == 0x0A;
}

std::optional<std::vector<std::uint8_t>> ReadIfExists(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // One buffer of the file's size, descrambled in place afterwards; a file that grew meanwhile
  // keeps its tail.
  const auto size = std::filesystem::file_size(path, ec);
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (!in.eof() && !in.bad()) bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

std::string ScriptRoot() {
  const std::string platform = qz::engine::Application::platform();
  if (qz::engine::Application::isEditor()) {
    return qz::engine::Application::dataPath() + "/../NativeFiles/" + platform + "/Src/";
  }
  return qz::engine::Application::persistentDataPath() + "/NativeFiles/" + platform + "/Src/";
}

// The module lookup itself, free of the component so that the VM's searcher never reaches a
// destroyed host.
std::optional<std::vector<std::uint8_t>> LoadModule(const std::string& root, const std::string& module) {
  std::string path = module;
  std::replace(path.begin(), path.end(), '.', '/');
  if (auto asset = qz::engine::Resources::LoadText(path)) {
    return std::move(LuaEnvManager::wahaha1(*asset));
  }
  if (auto file = ReadIfExists(root + path + ".luac")) {
    return std::move(LuaEnvManager::wahaha1(*file));
  }
  if (auto file = ReadIfExists(root + "/Resources/" + path + ".luac")) {
    return std::move(LuaEnvManager::wahaha1(*file));
  }
  return std::nullopt;
}

}  // namespace

LuaEnvManager::LuaEnvManager() : _LuaEnv(qz::lua::Vm::Create()) {
  DefineMessage("MessageSendToLua", [this](const std::string& json) { MessageSendToLua(json); });
}

LuaEnvManager::~LuaEnvManager() = default;

qz::engine::Handle<LuaEnvManager> LuaEnvManager::Instance() {
  CurrentHost& current = Current();
  {
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.host) return current.host;
  }
  if (!Engine::IsMainThread()) {
    throw std::logic_error("LuaEnvManager.Instance is created on the main thread only");
  }
  auto object = Engine::Get().CreateObject("LuaEnvManager");
  auto host = object->AddComponent<LuaEnvManager>();
  host->_SyncThread = object->AddComponent<SyncThreadInvoke>();
  {
    // Published together, so another thread never sees a host without its queue.
    std::lock_guard<std::mutex> lock(current.mutex);
    current.host = host;
    current.queue = host->_SyncThread->Queue();
  }
  object->AddComponent<CrashReportBehaviour>();
  RegisterBuiltinPb(*host->_LuaEnv);
  host->Init();
  object->SetSurviveScene(true);
  return host;
}

bool LuaEnvManager::Alive() {
  CurrentHost& current = Current();
  std::lock_guard<std::mutex> lock(current.mutex);
  return static_cast<bool>(current.host);
}

void LuaEnvManager::DestroySelf() {
  CurrentHost& current = Current();
  Handle<LuaEnvManager> host;
  {
    std::lock_guard<std::mutex> lock(current.mutex);
    host = current.host;
    current.host.Reset();
    current.queue.reset();
  }
  if (host) Engine::Get().Destroy(host->gameObject());
}

void LuaEnvManager::RunInMain(std::function<void()> action) {
  // Off the main thread the queue handle must not be touched; the current host's queue is the
  // same one, reached under its lock (the action is dropped when no host is alive).
  if (!Engine::IsMainThread()) {
    RunInMainIfAlive(std::move(action));
    return;
  }
  if (!_SyncThread) throw std::logic_error("LuaEnvManager has no main-thread queue");
  _SyncThread->PushInvoke(std::move(action));
}

bool LuaEnvManager::RunInMainIfAlive(std::function<void()> action) {
  std::shared_ptr<ActionQueue> queue;
  {
    CurrentHost& current = Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (!current.host) return false;
    queue = current.queue;
  }
  if (!queue) return false;
  queue->Push(std::move(action));
  return true;
}

void LuaEnvManager::Init() {
  _NativeSrcRoot = ScriptRoot();
  const std::string root = _NativeSrcRoot;
  _LuaEnv->AddSearcher([root](const std::string& module) {
    auto bytes = LoadModule(root, module);
    // Loaded as the interpreter loads a file: a byte-order mark and a "#" first line are
    // skipped, in a descrambled module after its comment header.
    if (bytes) SkipScriptFilePrefix(*bytes, StartsWithScriptHeader(*bytes) ? kHeaderSize : 0);
    return bytes;
  });
}

std::optional<std::vector<std::uint8_t>> LuaEnvManager::NativeOrInnerLoader(const std::string& module) const {
  return LoadModule(_NativeSrcRoot, module);
}

bool LuaEnvManager::haha(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 5) return false;
  if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return false;
  if (bytes.size() < kHeaderSize) return false;
  std::uint8_t key[kKeySize];
  std::copy(bytes.begin() + 5, bytes.begin() + 5 + kKeySize, key);
  if ((key[0] & 1) != 0 && (key[kKeySize - 1] & 1) != 0) std::reverse(std::begin(key), std::end(key));
  if (bytes.size() > 2 * kHeaderSize) haha1(bytes, bytes.size() - kHeaderSize, key, kKeySize, kHeaderSize);
  return true;
}

void LuaEnvManager::haha1(std::vector<std::uint8_t>& data, std::size_t len, const std::uint8_t* key,
                          std::size_t key_len, std::size_t offset) {
  len = std::min(len, data.size());
  if (offset >= len || key_len == 0) return;
  std::uint8_t* p = data.data() + offset;
  std::size_t n = len - offset;
  if (key_len == kKeySize) {
    const std::size_t done = XorWholeBlocks(p, n, key);
    p += done;
    n -= done;
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    p[i] ^= key[k];
    if (++k == key_len) k = 0;
  }
}

std::vector<std::uint8_t>& LuaEnvManager::wahaha1(std::vector<std::uint8_t>& bytes) {
  if (haha(bytes)) WriteHeader(bytes, '-');
  return bytes;
}

std::vector<std::uint8_t>& LuaEnvManager::wahaha2(std::vector<std::uint8_t>& bytes) {
  if (haha(bytes)) WriteHeader(bytes, '/');
  return bytes;
}

std::vector<std::uint8_t> LuaEnvManager::wahaha(const std::string& path) {
  auto bytes = ReadIfExists(path);
  if (!bytes) throw std::runtime_error("file not found: " + path);
  wahaha1(*bytes);
  return std::move(*bytes);
}

void LuaEnvManager::MessageSendToLua(const std::string& json) {
  if (!_LuaEnv || _LuaEnv->IsClosed()) return;
  if (auto fn = _LuaEnv->GlobalFunction("Frame.MessageToLua")) fn->Call(json);
}

void LuaEnvManager::Update() {
  const float now = qz::engine::Time::time();
  if (now - _LastGcTime > _GcInterval && _LuaEnv && !_LuaEnv->IsClosed()) {
    _LuaEnv->Tick();
    _LastGcTime = now;
  }
}

void LuaEnvManager::OnApplicationQuit() {
  auto ui_root = Engine::Get().Find("UIRoot");
  if (ui_root) Engine::Get().DestroyImmediate(ui_root);
}

void LuaEnvManager::OnDestroy() {
  {
    CurrentHost& current = Current();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.host.Identity() == cell().get()) {
      current.host.Reset();
      current.queue.reset();
    }
  }
  _LuaEnv.reset();
}

}  // namespace LuaUsage
