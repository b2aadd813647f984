/*
 * Counts jobs down in one end-of-frame coroutine and fires those that are due and playing. AddJob
 * and StartTimer set the playing flag and make sure the coroutine runs; each resumption does one
 * Pass and then asks ShouldRun whether to go on. Jobs may add or remove jobs while a pass runs, so
 * a pass works from a list of ids and looks each one up again around the callback.
 */
#include "foundation/task_timer.h"

#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

std::map<int, TaskTimer::JobData>& TaskTimer::Table() {
  if (!Func) throw std::logic_error("TaskTimer: the job table exists only once the component has started");
  return *Func;
}

const std::map<int, TaskTimer::JobData>& TaskTimer::Table() const {
  if (!Func) throw std::logic_error("TaskTimer: the job table exists only once the component has started");
  return *Func;
}

void TaskTimer::Start() { Func.emplace(); }

int TaskTimer::AddJob(Tools::CallBack job, float delay, bool isLoop) {
  auto& table = Table();
  // A refused job leaves before JobID grows, so it uses up no id: after ten jobs and one refusal
  // the next id is 11.
  if (static_cast<int>(table.size()) >= kMaxJobs) return -1;
  ++JobID;
  // The countdown starts at 0, not at the delay, so the first pass already ends it: the job fires
  // then if it was restored in time, otherwise it just restarts at its delay.
  table[JobID] = JobData{std::move(job), delay, isLoop, 0.0f, false};
  isPlay_ = true;
  StartLoop();
  return JobID;
}

bool TaskTimer::FindJob(int jobID) const { return Table().count(jobID) != 0; }

std::optional<TaskTimer::JobData> TaskTimer::Job(int jobID) const {
  auto it = Table().find(jobID);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

bool TaskTimer::DoJobNow(int jobID) {
  auto& table = Table();
  auto it = table.find(jobID);
  if (it == table.end() || it->second.timer <= 0.01f) return false;
  // Restarted before the call, because a job that removes itself leaves the iterator invalid.
  it->second.timer = it->second.delay;
  const Tools::CallBack job = it->second.job;  // the job may remove itself
  if (job) job();
  return true;
}

bool TaskTimer::SetJobPlaying(int jobID, bool play) {
  auto& table = Table();
  auto it = table.find(jobID);
  if (it == table.end()) return false;
  it->second.isPlay = play;
  return true;
}

bool TaskTimer::PauseJob(int jobID) { return SetJobPlaying(jobID, false); }

bool TaskTimer::RestoreJob(int jobID) { return SetJobPlaying(jobID, true); }

bool TaskTimer::RemoveJob(int jobID) { return Table().erase(jobID) != 0; }

void TaskTimer::RemoveAllJob() {
  isPlay_ = false;
  Table().clear();
}

void TaskTimer::StartTimer() {
  isPlay_ = true;
  StartLoop();
}

void TaskTimer::PauseTimer() { isPlay_ = false; }

// Jobs stay in the table and keep their own isPlay, so StartTimer resumes them with full
// countdowns.
void TaskTimer::StopTimer() {
  isPlay_ = false;
  for (auto& [id, data] : Table()) data.timer = data.delay;
}

void TaskTimer::Dispose() {
  isPlay_ = false;
  // Tests Func instead of calling Table(), which would throw before Start.
  if (Func) Func->clear();
  qz::engine::Engine::Get().Destroy(gameObject());
}

bool TaskTimer::ShouldRun() const { return isPlay_ && Func && !Func->empty(); }

void TaskTimer::StartLoop() {
  // A loop that was paused but has not yet met its last pass still counts as running, so a quick
  // restart carries on with it.
  if (loop_.running()) return;
  bool first = true;
  loop_ = StartCoroutine([this, first]() mutable {
    // The first call only yields, so no time is taken off until the loop is resumed at the end of
    // a frame.
    if (!first) Pass();
    first = false;
    return ShouldRun() ? qz::engine::Yield::EndOfFrame() : qz::engine::Yield::Done();
  });
}

void TaskTimer::Pass() {
  if (!Func) return;
  const float dt = qz::engine::Time::deltaTime();
  // Jobs added by a callback are not in this list and are first counted in the next pass.
  std::vector<int> ids;
  for (const auto& [id, data] : *Func) ids.push_back(id);
  std::vector<int> finished;
  for (int id : ids) {
    auto it = Func->find(id);  // an earlier job may have changed the table
    if (it == Func->end()) continue;
    it->second.timer -= dt;
    if (it->second.timer > 0.0f) continue;
    if (it->second.isPlay) {
      // Noted before the call, so a one-shot job that throws is removed as well.
      if (!it->second.isLoop) finished.push_back(id);
      const Tools::CallBack job = it->second.job;  // the job may change the table
      try {
        if (job) job();
      } catch (const std::exception& e) {
        qz::engine::Log::Exception(e);
      } catch (...) {
        qz::engine::Log::Exception("unknown exception", "");
      }
      it = Func->find(id);
      if (it == Func->end()) continue;
    }
    // Paused jobs restart too. The overshoot is dropped: with delay 1, 0.1 left and a 0.25 frame,
    // the countdown goes to -0.15 and then to 1, not 0.85.
    it->second.timer = it->second.delay;
  }
  // An id whose job already removed itself is simply not found, and since ids are not reused this
  // cannot hit a newer job.
  for (int id : finished) Func->erase(id);
}
