/*
 * Turns a scene name into a file of the app folder and loads it at once or over several frames. An
 * asynchronous request only notes the file and the current frame in its operation and queues it
 * with a hidden pump object. The pump's Update then takes each queued operation as far as it can
 * go: read the text, wait for permission, load, complete. Caller and pump share the operation, so
 * a changed permission takes effect at the pump's next update.
 */
#include "engine/scene_manager.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

// The hidden object that advances asynchronous scene loads; it survives the loads it makes.
class ScenePump : public Component {
 public:
  // Searches the engine on each call instead of keeping a pointer, so a pump that was destroyed is
  // simply made again.
  static ScenePump& Get() {
    for (const ObjectHandle& h : Engine::Get().Objects(true)) {
      if (h->name() == kName) {
        if (ScenePump* pump = h->GetComponent<ScenePump>().Get()) return *pump;
      }
    }
    ObjectHandle h = Engine::Get().CreateObject(kName);
    h->SetHidden(true);
    h->SetSurviveScene(true);
    return *h->AddComponent<ScenePump>();
  }

  void Add(std::shared_ptr<SceneLoadOperation> op) { loads_.push_back(std::move(op)); }

  void Update() override {
    // A load activated here may request others (its components wake now); those wait for the
    // next frame, as their request frame says.
    std::vector<std::shared_ptr<SceneLoadOperation>> loads = loads_;
    // Walks the copy because a load can reach Add, and finished entries are erased from loads_
    // meanwhile.
    for (const auto& op : loads) {
      if (Advance(*op)) std::erase(loads_, op);
    }
  }

 private:
  static constexpr const char* kName = "SceneLoadPump";

  // True once the operation is done.
  static bool Advance(SceneLoadOperation& op) {
    auto& p = op.pending();
    // A request made in frame 7 is passed over in frame 7 and read in frame 8.
    if (Time::frameCount() <= p.requestFrame) return false;
    if (!p.read) {
      std::ifstream in(p.file, std::ios::binary);
      p.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // A file that did not open has failed without reaching its end; the operation then completes
      // and the scene stays.
      if (!in.good() && !in.eof()) {
        Log::Error(p.file.string() + ": cannot read the file");
        op.Complete();
        return true;
      }
      p.read = true;
      op.SetProgress(0.9f);
    }
    if (!op.allowSceneActivation()) return false;
    std::string text = std::move(p.text);
    try {
      Engine::Get().LoadScene(text, p.file.string());
    } catch (const std::exception& e) {
      // Caught here so that a bad scene still reaches Complete and leaves the queue.
      Log::Error(e.what());
    }
    op.Complete();
    return true;
  }

  std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
};

}  // namespace

std::optional<fs::path> SceneManager::ScenePath(const std::string& name) {
  const std::string folder = Application::appFolder();
  if (folder.empty() || name.empty()) return std::nullopt;
  const fs::path relative(name + ".json");
  if (relative.is_absolute()) return std::nullopt;
  // Compares whole parts, so "a..b" passes while "rooms/../Hall" is refused though it would stay
  // inside.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  fs::path file = fs::path(folder) / "scenes" / relative;
  // With an error code, a failed file query counts as no scene instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::string SceneManager::UnknownSceneMessage(const std::string& name) {
  return "Scene '" + name + "' couldn't be loaded: the app folder has no scenes/" + name + ".json";
}

void SceneManager::LoadScene(const std::string& name) {
  auto file = ScenePath(name);
  if (!file) {
    Log::Error(UnknownSceneMessage(name));
    return;
  }
  Engine::Get().LoadScene(*file);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto file = ScenePath(name);
  if (!file) {
    Log::Error(UnknownSceneMessage(name));
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>(name);
  op->pending().file = *file;
  op->pending().requestFrame = Time::frameCount();
  ScenePump::Get().Add(op);
  return op;
}

}  // namespace qz::engine
