// TaskTimer: a component that keeps up to 10 jobs (a callback, a delay, one-shot or repeating)
// and counts them down at the end of every frame by the frame's scaled time. A job is added paused:
// it counts down but fires only once RestoreJob makes it play; each time its countdown reaches 0 it
// fires when playing and restarts at its delay. A one-shot job that fired is removed.
//
// At most one countdown loop runs: StartTimer and AddJob start one only when none runs, and a loop
// that ends (the timer paused or the table empty) clears its running flag. A job that throws is
// logged as an exception entry and the pass goes on with the other jobs.
//
// The job table exists from the component's start moment; job operations before it throw
// std::logic_error. Threads: main thread.
#pragma once

#include <map>
#include <optional>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "foundation/call_back.h"

class TaskTimer : public qz::engine::Component {
 public:
  struct JobData {
    Tools::CallBack job;
    float delay = 0;
    bool isLoop = false;
    float timer = 0;      // seconds left
    bool isPlay = false;  // fires when its countdown ends
  };

  static constexpr int kMaxJobs = 10;

  // The new job's id (ids start at 1 and are never reused), or -1 when 10 jobs exist. Starts the
  // timer when it was not playing.
  int AddJob(Tools::CallBack job, float delay, bool isLoop);
  bool FindJob(int jobID) const;
  // Calls the job at once and restarts its countdown; false when it does not exist or its countdown
  // is at 0.01 s or less. The job's exception reaches the caller.
  bool DoJobNow(int jobID);
  bool PauseJob(int jobID);
  bool RestoreJob(int jobID);
  bool RemoveJob(int jobID);
  void RemoveAllJob();
  void StartTimer();
  void PauseTimer();
  // Pauses and restarts every job's countdown at its delay.
  void StopTimer();
  // Pauses, removes every job and destroys the component's whole scene object.
  void Dispose();
  // Stored only; the job limit stays 10.
  void SetListCount(float count) { ListCount = count; }

  // The job (a copy), when it exists.
  std::optional<JobData> Job(int jobID) const;
  bool isPlay() const { return isPlay_; }
  bool LoopRunning() const { return loop_.running(); }

  float ListCount = 10;

  void Start() override;

 private:
  std::map<int, JobData>& Table();
  const std::map<int, JobData>& Table() const;
  bool SetJobPlaying(int jobID, bool play);
  void StartLoop();
  // One countdown pass at the end of a frame.
  void Pass();
  bool ShouldRun() const;

  std::optional<std::map<int, JobData>> Func;
  int JobID = 0;
  bool isPlay_ = false;
  qz::engine::Coroutine loop_;  // the one countdown loop
};
