// qzhost as a user runs it: the example hall through `make run`'s script, and bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

Outcome RunCommand(const std::string& command) {
  Outcome o;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return o;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.output.append(buf, n);
  int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::string Bin() { return Env("QZ_BINARY_DIR") + "/bin"; }
std::string Source() { return Env("QZ_SOURCE_DIR"); }
std::string Qzhost() { return Bin() + "/qzhost"; }

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/qzhost-e2e-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const {
    fs::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

TEST(QzhostEndToEnd, ExampleHallBootsLogsInAndQuits) {
  auto o = RunCommand(Source() + "/scripts/run-demo.sh " + Bin());
  EXPECT_EQ(o.code, 0) << o.output;
  for (const char* line : {
           "hall: welcome to the hall (module hall.greeting)",
           "hall: the downloaded module was unscrambled; rooms: Dou Dizhu, Mahjong, Texas Hold'em",
           R"(hall: native message {"cmd":"hello","value":"from the Android side"})",
           "hall: queued work ran",
           // The lobby against the demo server: each road of a reply to the scripts.
           "hall: connected to 127.0.0.1:",
           "hall: login answered: welcome guest",
           "hall: notice: 3 tables are waiting for players",
           "hall: rooms: 1:Fight the Landlord, 2:Mahjong, 3:Texas Hold'em",
           "hall: echo (200, 5) handle 3 reserve 99: ping",
           "hall: slow echo: slow ping",
           "hall: connection closed",
           "hall: done, quitting",
       }) {
    EXPECT_NE(o.output.find(line), std::string::npos) << "missing: " << line << "\n" << o.output;
  }
  EXPECT_EQ(o.output.find("connection lost before every reply came"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("[exception]"), std::string::npos) << o.output;
}

TEST(QzhostEndToEnd, BootFileQuitCodeIsTheExitCode) {
  TempFolder t;
  t.Write("boot.lua", "print('booted') Application.Quit(3)");
  auto o = RunCommand(Qzhost() + " --boot " + (t.path() / "boot.lua").string() + " --frames 100");
  EXPECT_EQ(o.code, 3) << o.output;
  EXPECT_NE(o.output.find("booted"), std::string::npos) << o.output;
}

TEST(QzhostEndToEnd, BadInputGivesAClearMessageAndNonZeroExit) {
  TempFolder t;
  t.Write("badjson/scene.json", "{\"objects\": [");
  t.Write("badtype/scene.json", R"({"objects":[{"name":"A","components":[{"type":"NoSuchComponent"}]}]})");
  t.Write("noscene/Resources/x.lua", "return 1");
  struct Case {
    std::string args;
    std::string needle;
  };
  const Case cases[] = {
      {(t.path() / "missing").string(), "missing"},
      {(t.path() / "badjson").string(), "scene.json"},
      {(t.path() / "badtype").string(), "NoSuchComponent"},
      {(t.path() / "noscene").string(), "scene.json"},
      {"--boot " + (t.path() / "nofile.lua").string(), "nofile.lua"},
      {"--frames x " + (t.path() / "badjson").string(), "--frames"},
      {"--bogus", "--bogus"},
  };
  for (const auto& c : cases) {
    auto o = RunCommand(Qzhost() + " " + c.args);
    EXPECT_NE(o.code, 0) << c.args << "\n" << o.output;
    EXPECT_NE(o.output.find(c.needle), std::string::npos) << c.args << "\n" << o.output;
  }
}

TEST(QzhostEndToEnd, ScreenAndInputFlagsAreCheckedBeforeAnythingRuns) {
  TempFolder t;
  t.Write("boot.lua", "print('booted')");
  t.Write("notjson.json", "{\"events\": [");
  t.Write("badkey.json", R"({"events": [{"frame": 1, "key": "nokey", "down": true}]})");
  const std::string boot = " --frames 3 --boot " + (t.path() / "boot.lua").string();
  struct Case {
    std::string args;
    std::string needle;
  };
  const Case cases[] = {
      {"--screen 1920", "--screen: expected WIDTHxHEIGHT"},
      {"--screen 0x1080", "--screen: expected WIDTHxHEIGHT"},
      {"--screen", "--screen: expected WIDTHxHEIGHT"},  // the next flag is not a size
      {"--input " + (t.path() / "none.json").string(), "--input " + (t.path() / "none.json").string() + ": cannot read"},
      {"--input " + (t.path() / "notjson.json").string(), "notjson.json: not JSON"},
      {"--input " + (t.path() / "badkey.json").string(), "badkey.json: events[0]: unknown key name \"nokey\""},
  };
  for (const auto& c : cases) {
    auto o = RunCommand(Qzhost() + " " + c.args + boot);
    EXPECT_EQ(o.code, 2) << c.args << "\n" << o.output;
    EXPECT_NE(o.output.find(c.needle), std::string::npos) << c.args << "\n" << o.output;
    EXPECT_EQ(o.output.find("booted"), std::string::npos) << c.args << "\n" << o.output;
  }
}

TEST(QzhostEndToEnd, ScriptsSeeTheScreenSizeAndTheInputFileFrameByFrame) {
  TempFolder t;
  t.Write("boot.lua", R"(
print(string.format("screen %dx%d", Screen.width, Screen.height))
local host = LuaUsage.LuaEnvManager.Instance
local function tick()
  local f = Time.frameCount
  if Input.GetMouseButtonDown(0) then print("frame " .. f .. ": down, touches " .. Input.touchCount) end
  if Input.GetMouseButtonUp(0) then print("frame " .. f .. ": up") end
  if Input.GetKeyDown("escape") then
    print("frame " .. f .. ": escape")
    Application.Quit(4)
    return
  end
  host:RunInMain(tick)
end
host:RunInMain(tick)
)");
  t.Write("events.json", R"({"events": [
    {"frame": 4, "press": [10, 20]},
    {"frame": 6, "release": [10, 20]},
    {"frame": 8, "key": "escape", "down": true}
  ]})");
  auto o = RunCommand(Qzhost() + " --screen 800x600 --fps 200 --frames 50 --input " + (t.path() / "events.json").string() +
                      " --boot " + (t.path() / "boot.lua").string());
  EXPECT_EQ(o.code, 4) << o.output;
  for (const char* line : {"screen 800x600", "frame 4: down, touches 1", "frame 6: up", "frame 8: escape"}) {
    EXPECT_NE(o.output.find(line), std::string::npos) << "missing: " << line << "\n" << o.output;
  }
}

TEST(QzhostEndToEnd, StrictTurnsABootErrorIntoAFailure) {
  TempFolder t;
  t.Write("boot.lua", "this is not lua");
  auto lenient = RunCommand(Qzhost() + " --boot " + (t.path() / "boot.lua").string() + " --frames 5");
  EXPECT_EQ(lenient.code, 0) << lenient.output;
  EXPECT_NE(lenient.output.find("[exception]"), std::string::npos) << lenient.output;
  auto strict = RunCommand(Qzhost() + " --strict --boot " + (t.path() / "boot.lua").string() + " --frames 5");
  EXPECT_EQ(strict.code, 70) << strict.output;
}

}  // namespace
