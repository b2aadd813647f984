#include "app/host_runner.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "binding/vm.h"
#include "engine/application.h"
#include "engine/assets/screen_picture.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_executor.h"

namespace qz::app {

namespace fs = std::filesystem;
using qz::engine::Engine;
using qz::engine::Log;

namespace {

// Plays the Android side for the messages given on the command line: each is sent through the
// message channel once the script host is alive.
class HostMessenger : public qz::engine::Component {
 public:
  explicit HostMessenger(std::vector<std::string> messages) : messages_(std::move(messages)) {}
  void Update() override {
    if (messages_.empty() || !LuaUsage::LuaEnvManager::Alive()) return;
    for (auto& m : messages_) Engine::Get().SendMessage("LuaEnvManager", "MessageSendToLua", std::move(m));
    messages_.clear();
  }

 private:
  std::vector<std::string> messages_;
};

// The whole text of a file the user named; a folder or anything unreadable is bad input.
std::string ReadText(const fs::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) throw std::invalid_argument(file.string() + ": is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument(file.string() + ": cannot read the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::invalid_argument(file.string() + ": cannot read the file");
  return text;
}

qz::engine::Handle<LuaUsage::ScriptExecutor> FindBootComponent() {
  for (const auto& obj : Engine::Get().Objects(true)) {
    if (auto c = obj->GetComponent<LuaUsage::ScriptExecutor>()) return c;
  }
  return {};
}

// Before the scene loads, so components that read the screen when they are made see its size.
// Returns the feeder of --input (empty without one).
qz::engine::PhaseHook SetUpScreenAndInput(const HostOptions& o) {
  Engine::Get().screen().SetSize(o.screenWidth, o.screenHeight);
  if (o.inputFile.empty()) return {};
  auto script = std::make_shared<InputScript>(InputScript::Load(o.inputFile));
  // A negative order: the events are queued before the engine applies the queue in that frame.
  return Engine::Get().AddPhaseHook(
      qz::engine::FramePhase::Input, [script] { script->Feed(qz::engine::Time::frameCount(), Engine::Get().input()); }, -100);
}

// --screenshot: the folder must exist before the run starts.
void CheckScreenshotTarget(const HostOptions& o) {
  if (o.screenshotFile.empty()) return;
  const fs::path parent = fs::absolute(o.screenshotFile).parent_path();
  std::error_code ec;
  if (!fs::is_directory(parent, ec)) {
    throw std::invalid_argument("--screenshot " + o.screenshotFile + ": no such folder " + parent.string());
  }
}

// Writes the screen picture as PNG; false (with a line on stderr) when the file cannot be written.
bool WriteScreenshot(const std::string& file) {
  const std::vector<std::uint8_t> png = qz::engine::ScreenPicture::Current()->EncodeToPNG();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "qzhost: --screenshot %s: cannot write the file\n", file.c_str());
    return false;
  }
  return true;
}

void SetUp(const HostOptions& o) {
  if (!o.logLevel.empty()) {
    auto level = qz::engine::ParseLogType(o.logLevel);
    if (!level) throw std::invalid_argument("--log-level: unknown level " + o.logLevel);
    Log::SetStderrLevel(*level);
  }
  if (!o.appFolder.empty()) {
    std::error_code ec;
    if (!fs::is_directory(o.appFolder, ec)) throw std::invalid_argument(o.appFolder + ": not an app folder (no such folder)");
    qz::engine::Application::SetAppFolder(fs::absolute(o.appFolder).lexically_normal().string());
  }
  if (!o.dataFolder.empty()) {
    std::error_code ec;
    fs::create_directories(o.dataFolder, ec);
    if (!fs::is_directory(o.dataFolder, ec)) throw std::invalid_argument(o.dataFolder + ": cannot use as the data folder");
    qz::engine::Application::SetPersistentDataPath(fs::absolute(o.dataFolder).lexically_normal().string());
  }

  if (!o.appFolder.empty()) {
    fs::path scene = fs::path(o.appFolder) / "scene.json";
    std::error_code ec;
    if (fs::is_directory(scene, ec)) {
      throw std::invalid_argument(scene.string() + ": is a folder, not a scene file");
    } else if (fs::exists(scene, ec)) {
      Engine::Get().LoadScene(scene);
    } else if (o.bootFile.empty()) {
      throw std::invalid_argument(scene.string() + ": missing (an app folder needs a scene.json, or give --boot)");
    }
  }
  if (!o.bootFile.empty()) {
    std::string text = ReadText(o.bootFile);
    auto boot = FindBootComponent();
    if (!boot) boot = Engine::Get().CreateObject("ScriptExecutor")->AddComponent<LuaUsage::ScriptExecutor>();
    boot->_scriptText = std::move(text);
  }
  if (!o.messages.empty()) {
    auto obj = Engine::Get().CreateObject("qzhost");
    obj->SetHidden(true);
    obj->SetSurviveScene(true);
    obj->AddComponent<HostMessenger>(o.messages);
  }
}

// Ends the scripts' world before the process does. Objects the scripts still hold (a connection
// with its threads, say) live in the VM and often hold script functions of it, so nothing would
// ever drop them: closing the VM runs their finalizers, which close sockets and join threads.
void ShutDown() {
  if (LuaUsage::LuaEnvManager::Alive()) {
    if (auto host = LuaUsage::LuaEnvManager::Instance()) {
      if (auto vm = host->LuaEnv()) vm->Close();
    }
  }
  Engine::Get().DestroyAllObjects();
}

}  // namespace

int RunHost(const HostOptions& o) {
  Engine::Get();  // this thread is the main thread
  RegisterEverything();

  auto exceptions = std::make_shared<std::atomic<int>>(0);
  Log::AddThreadedListener([exceptions](const std::string&, const std::string&, qz::engine::LogType type) {
    if (type == qz::engine::LogType::Exception) exceptions->fetch_add(1);
  });

  qz::engine::PhaseHook inputFeeder;
  try {
    inputFeeder = SetUpScreenAndInput(o);
    CheckScreenshotTarget(o);
    SetUp(o);
  } catch (const qz::engine::SceneError& e) {
    std::fprintf(stderr, "qzhost: %s\n", e.what());
    return kExitBadInput;
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "qzhost: %s\n", e.what());
    return kExitBadInput;
  }

  // The screenshot is taken at the end of its frame, after the canvas phase: the frame asked for,
  // else the last of --frames, else the frame in which a script asked to quit. (After the run the
  // application has quit and the interface is gone.)
  auto shot = std::make_shared<int>(0);  // 0 not taken, 1 written, -1 failed
  qz::engine::PhaseHook screenshotHook;
  if (!o.screenshotFile.empty()) {
    const std::optional<std::int64_t> target = o.screenshotFrame ? o.screenshotFrame : o.frames;
    const bool atQuit = !o.screenshotFrame;
    screenshotHook = Engine::Get().AddPhaseHook(qz::engine::FramePhase::EndOfFrame, [shot, target, atQuit, &o] {
      if (*shot != 0) return;
      const bool due = (target && qz::engine::Time::frameCount() == *target) || (atQuit && Engine::Get().IsQuitRequested());
      if (due) *shot = WriteScreenshot(o.screenshotFile) ? 1 : -1;
    });
  }

  qz::engine::RunOptions run;
  run.fps = o.fps;
  run.maxFrames = o.frames;
  run.maxSeconds = o.seconds;
  auto result = Engine::Get().RunRealTime(run);
  inputFeeder.Remove();
  screenshotHook.Remove();
  if (!o.screenshotFile.empty() && *shot == 0) {
    std::fprintf(stderr, "qzhost: --screenshot: the run ended after %lld frames before the frame to capture; no screenshot\n",
                 static_cast<long long>(result.frames));
    *shot = -1;
  }
  std::fflush(stdout);
  ShutDown();

  int code = 0;
  switch (result.reason) {
    case qz::engine::RunResult::Reason::Quit:
      code = result.quitCode;
      break;
    case qz::engine::RunResult::Reason::FrameLimit:
    case qz::engine::RunResult::Reason::TimeLimit:
      std::fprintf(stderr, "qzhost: stopped at the limit after %lld frames\n", static_cast<long long>(result.frames));
      break;
    case qz::engine::RunResult::Reason::Interrupted:
      code = result.signal == SIGTERM ? kExitTerminated : kExitInterrupted;
      break;
  }
  if (*shot < 0 && code == 0) code = 1;
  if (o.strict && exceptions->load() > 0 && code == 0) {
    std::fprintf(stderr, "qzhost: %d exception(s) reached the engine log\n", exceptions->load());
    code = kExitStrict;
  }
  return code;
}

}  // namespace qz::app
