// Engine: the process-wide owner of the scene and the frame loop.
//
// Frame (Step), in this order:
//   1. frame count and time advance (time by dt * timeScale; the frame-driven real clock by dt)
//   2. log entries written by other threads reach the main-thread listeners; messages sent with
//      SendMessage are delivered
//   3. the Input phase: hooks of negative order, then the queued input events are applied
//      (input.h), then the other Input hooks
//   4. pending starts (Start of every component that has not started)
//   5. fixed updates (one per elapsed fixed step of scaled time, at most 8 per frame)
//   6. updates
//   7. coroutine resumes (next frame, seconds, async operations) and due invocations
//   8. the AfterUpdate phase (tweens)
//   9. late updates
//  10. the Canvas phase (layout, graphic rebuilds, visibility)
//  11. the Gui phase (immediate-mode GUI passes)
//  12. end-of-frame waits
//  13. the EndOfFrame phase
//  14. deferred destructions (Destroy with no delay, and delayed ones now due)
//  15. when a quit was requested: the application quit notices (once)
// Phases are hooks added by libraries above the engine (phase_hook.h). Every callback and hook runs
// behind a barrier: an exception escaping it is logged as an exception entry and the frame goes on.
//
// Threads: the main thread is the process's first thread (the one that runs static initialisers);
// Reset makes the calling thread the main thread. Scene objects, components and Step are main-thread only (CreateObject, Destroy and
// Step throw std::logic_error elsewhere). SendMessage, Quit, IsQuitRequested, QuitCode,
// IsMainThread and the Time readers are safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/phase_hook.h"
#include "engine/scene_object.h"

namespace qz::engine {

struct EngineState;
class Input;
class Screen;

// Limits of the real-time driver.
struct RunOptions {
  double fps = 60.0;                     // frames per second (> 0)
  std::optional<std::int64_t> maxFrames; // stop after this many frames
  std::optional<double> maxSeconds;      // stop after this much real time
  bool handleSigint = true;              // SIGINT stops the loop (handler restored afterwards)
};

struct RunResult {
  enum class Reason { Quit, FrameLimit, TimeLimit, Interrupted };
  Reason reason;
  int quitCode;            // the code given to Quit (0 otherwise)
  std::int64_t frames;     // frames run by this call
};

using QuittingId = std::uint64_t;

class Engine {
 public:
  static Engine& Get();
  // Tests: destroys every object (their OnDisable/OnDestroy run), drops log listeners, pending log
  // entries, queued messages, quit notices and the quit request, resets time, time scale and frame
  // count, forgets the application paths (a temporary persistent-data folder it made is removed),
  // and makes the calling thread the main thread. Registered component classes stay.
  static void Reset();

  static bool IsMainThread();

  // --- objects ---
  ObjectHandle CreateObject(std::string name);
  // The first live object of that name that is not pending destruction (inactive ones included).
  ObjectHandle Find(std::string_view name) const;
  // Every live object in creation order (hidden ones only when asked).
  std::vector<ObjectHandle> Objects(bool includeHidden = false) const;
  // Destroys a scene object or a component at the end of the frame, or `delay` seconds of scaled
  // time later. A null or destroyed handle is ignored.
  void Destroy(const Handle<Object>& target, float delay = 0.0f);
  // Destroys at once (OnDisable/OnDestroy run before this returns).
  void DestroyImmediate(const Handle<Object>& target);

  // --- scenes ---
  // Loads a scene file (scene_loader.h): validates it whole first, then destroys every object not
  // marked to survive scenes, then creates the scene's objects. Throws SceneError.
  void LoadScene(const std::filesystem::path& sceneFile);
  // The same from parsed JSON; `sourceName` names it in errors.
  void LoadScene(const std::string& sceneJson, const std::string& sourceName);
  // Destroys every object not marked to survive scenes.
  void UnloadSceneObjects();
  // Destroys every object (the host program calls it before exit so OnDestroy runs).
  void DestroyAllObjects();

  // --- screen and input (main thread; Reset restores their defaults) ---
  Screen& screen();
  Input& input();

  // --- frame loop ---
  // Adds `hook` to `phase` (phase_hook.h); it runs every frame until the token is dropped.
  PhaseHook AddPhaseHook(FramePhase phase, std::function<void()> hook, int order = 0);
  void Step(float dt);
  // Runs frames in real time at opts.fps until Quit, a limit or SIGINT; then sends the quit
  // notices (when not sent yet). Main thread. While it runs, Time::realtimeSinceStartup follows
  // the steady clock (from the value it had); outside, it advances with the frames.
  RunResult RunRealTime(const RunOptions& opts);

  // --- quit ---
  // Any thread. The first request's code wins.
  void Quit(int code = 0);
  bool IsQuitRequested() const;
  int QuitCode() const;
  // Sends OnApplicationQuit to every woken component and runs the quitting notices, once per
  // process (or per Reset). Main thread; Step and RunRealTime call it after a Quit request.
  void ApplicationQuit();
  // The engine's application-quitting notice (each Add is one subscription, each id removes one).
  QuittingId AddQuitting(std::function<void()> handler);
  void RemoveQuitting(QuittingId id);

  // --- application notices ---
  void ApplicationPause(bool paused);
  void ApplicationFocus(bool focused);

  // --- message channel ---
  // Any thread. During the next Step, `methodName` (DefineMessage) is called with `text` on every
  // component of the first object named `objectName` that defines it. A missing object or
  // receiver is logged as a warning; an exception of the receiver is logged as an exception entry.
  void SendMessage(std::string objectName, std::string methodName, std::string text);

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  Engine();
  ~Engine();
  friend EngineState& GetEngineState();
  friend class PhaseHook;
  void RemovePhaseHook(std::uint64_t id) noexcept;
  std::unique_ptr<EngineState> state_;
};

}  // namespace qz::engine
