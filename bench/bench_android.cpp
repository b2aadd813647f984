// An Android call by name through the bridge (PlatformAndroid: name split, object cache,
// JavaObject, the bridge's argument check) against calling the same fake method at the fake
// Android side's own entry. Both keep the fake's journal, cleared every 1024 calls alike.
#include <benchmark/benchmark.h>

#include "android/android_player.h"
#include "android/fake_android_side.h"
#include "android/java_object.h"
#include "bench/bench_main.h"
#include "platform/platform_android.h"

namespace {

using qz::android::FakeAndroidSide;
using qz::android::JavaValue;

void Arm() {
  FakeAndroidSide::Instance().Reset();
  FakeAndroidSide::Instance()
      .Define(qz::android::AndroidPlayer::ClassName())
      .Answer("IsInstall", qz::android::FakeAnswer::Value(JavaValue(true)));
}

void BM_FakeMethodDirect(benchmark::State& state) {
  Arm();
  auto& side = FakeAndroidSide::Instance();
  auto activity = qz::android::JavaClass(qz::android::AndroidPlayer::ClassName()).GetStaticObject("currentActivity");
  const std::vector<JavaValue> args{JavaValue("com.other.app")};
  std::size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(side.CallMethod(activity->ref(), "IsInstall", args, qz::android::JavaType::Bool));
    if ((++n & 1023) == 0) side.ClearJournal();
  }
}
BENCHMARK(BM_FakeMethodDirect);

void BM_BridgeCallByName(benchmark::State& state) {
  Arm();
  auto& side = FakeAndroidSide::Instance();
  LuaUsage::PlatformAndroid bridge;
  bridge.Init();
  const std::vector<JavaValue> args{JavaValue("com.other.app")};
  std::size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bridge.ReturnCallBool("IsInstall", args));
    if ((++n & 1023) == 0) side.ClearJournal();
  }
}
BENCHMARK(BM_BridgeCallByName);

}  // namespace

QZ_BENCH_COST_GOAL(android_call_by_name_vs_fake_direct, "BM_BridgeCallByName", "BM_FakeMethodDirect", "<=", 3.0);
QZ_BENCH_MAIN();
