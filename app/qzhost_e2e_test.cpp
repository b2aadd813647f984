// qzhost as a user runs it: the example hall through `make run`'s script, and bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/texture2d.h"

namespace fs = std::filesystem;

namespace {

// The code stays -1 when the command could not be started or did not exit normally, a value that
// none of the expected exit codes equals.
struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

// Runs the command through the shell, with stderr folded into stdout so that messages from both
// can be searched in one string. The pipe is read to its end before pclose; closing it earlier
// could cut off a child that is still writing.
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

// An unset variable becomes an empty string, since building a std::string from a null pointer is
// undefined. The paths below need QZ_BINARY_DIR and QZ_SOURCE_DIR set by whoever starts the tests.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::string Bin() { return Env("QZ_BINARY_DIR") + "/bin"; }
std::string Source() { return Env("QZ_SOURCE_DIR"); }
std::string Qzhost() { return Bin() + "/qzhost"; }

// Owns a fresh folder under /tmp for one test and deletes it with its contents on scope exit, also
// when an ASSERT returns early.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the unique name over the X's in place, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/qzhost-e2e-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempFolder() {
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor would end the whole test process.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // The name may hold subfolders, such as "app/scene.json"; they are made first because ofstream
  // does not create them. The stream is a temporary, so the file is flushed and closed before
  // Write returns and a command started next reads it whole.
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
  // Each entry is searched for on its own, so the order between entries is not checked. Where
  // lines must follow each other directly they are joined by \n into one string, as with the three
  // list cells. The address entry stops before the port, which may then differ from run to run.
  for (const char* line : {
           "hall: welcome to the hall (module hall.greeting)",
           "hall: the downloaded module was unscrambled; rooms: Dou Dizhu, Mahjong, Texas Hold'em",
           R"(hall: native message {"cmd":"hello","value":"from the Android side"})",
           "hall: banner page 1: Weekend tournament\nhall: banner of 3 pages, one every 3 seconds",
           "hall: queued work ran",
           // The lobby against the demo server: each road of a reply to the scripts.
           "hall: connected to 127.0.0.1:",
           "hall: login answered: welcome guest",
           "hall: notice: 3 tables are waiting for players",
           "hall: rooms: 1:Fight the Landlord, 2:Mahjong, 3:Texas Hold'em",
           // The room list's cells as the script reads them back, top to bottom.
           "hall: list cell 1: 1 Fight the Landlord | 5万 | 1234 players\n"
           "hall: list cell 2: 2 Mahjong | 120万 | 5.68万 players\n"
           "hall: list cell 3: 3 Texas Hold'em | 3.5亿 | 987 players\n",
           "hall: tapping the echo button\nhall: echo button clicked",
           "hall: echo (200, 5) handle 3 reserve 99: ping",
           "hall: slow echo: slow ping",
           "hall: connection closed",
           "hall: done, quitting",
       }) {
    EXPECT_NE(o.output.find(line), std::string::npos) << "missing: " << line << "\n" << o.output;
  }
  EXPECT_EQ(o.output.find("connection lost before every reply came"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("[exception]"), std::string::npos) << o.output;

  // The screen as the hall quit: the echo button and the first room cell in their colours.
  const std::string shot = Env("QZ_BINARY_DIR") + "/hall.png";
  EXPECT_NE(o.output.find("the hall's screen is in " + shot), std::string::npos) << o.output;
  std::ifstream in(shot, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto picture = qz::engine::Texture2D::Decode(png);
  // An ASSERT, because the lines after it dereference the picture.
  ASSERT_TRUE(picture) << "no PNG at " << shot;
  EXPECT_EQ(picture->width(), 1920);
  EXPECT_EQ(picture->GetPixel(1470, 550), (qz::engine::Color32{214, 128, 44, 255})) << "the echo button";
  EXPECT_EQ(picture->GetPixel(900, 680), (qz::engine::Color32{64, 88, 150, 255})) << "the first room cell";
}

TEST(QzhostEndToEnd, BootFileQuitCodeIsTheExitCode) {
  TempFolder t;
  t.Write("boot.lua", "print('booted') Application.Quit(3)");
  // Quit(3) should end the run long before frame 100; the limit only keeps a host that ignores the
  // quit from running on forever.
  auto o = RunCommand(Qzhost() + " --boot " + (t.path() / "boot.lua").string() + " --frames 100");
  EXPECT_EQ(o.code, 3) << o.output;
  EXPECT_NE(o.output.find("booted"), std::string::npos) << o.output;
}

TEST(QzhostEndToEnd, ScreenshotWritesTheInterfaceOfASceneAsPng) {
  TempFolder t;
  // A red panel, 100 x 50, centred on an 80 x 60 screen scaled by 0.5; a quarter-white label box.
  t.Write("app/scene.json", R"({"objects": [
      {"name": "UIRoot", "components": [{"type": "Canvas", "fields": {"scaleFactor": 0.5}}]},
      {"name": "Panel", "parent": "UIRoot", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
          {"type": "Image", "fields": {"color": [255, 0, 0, 255]}}]},
      {"name": "Label", "parent": "Panel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "a", "fontSize": 20, "alignment": "LowerLeft", "color": [255, 255, 255, 64]}}]}]})");
  const std::string shot = (t.path() / "shot.png").string();
  auto o = RunCommand(Qzhost() + " " + (t.path() / "app").string() + " --screen 80x60 --frames 2 --fps 1000 --screenshot " + shot);
  ASSERT_EQ(o.code, 0) << o.output;
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto picture = qz::engine::Texture2D::Decode(png);
  ASSERT_TRUE(picture) << "not a PNG";
  EXPECT_EQ(picture->width(), 80);
  EXPECT_EQ(picture->height(), 60);
  EXPECT_EQ(picture->GetPixel(0, 0), (qz::engine::Color32{0, 0, 0, 255}));
  EXPECT_EQ(picture->GetPixel(40, 30), (qz::engine::Color32{255, 0, 0, 255}));
  // The 100 x 50 panel scaled by 0.5 covers 50 x 25 pixels around the centre (40, 30), so its left
  // edge is at 40 - 25 = 15: pixel 14 is the last one outside and 15 the first inside.
  EXPECT_EQ(picture->GetPixel(14, 30), (qz::engine::Color32{0, 0, 0, 255})) << "the panel spans x 15..65, y 17.5..42.5";
  EXPECT_EQ(picture->GetPixel(15, 30), (qz::engine::Color32{255, 0, 0, 255}));
  // The label fills the panel; its glyph box is 10 x 20 units (5 x 10 pixels) at its lower left.
  EXPECT_EQ(picture->GetPixel(16, 18), (qz::engine::Color32{255, 64, 64, 255}));
  // The glyph box covers x 15..20, so 21 shows the bare panel again. Inside the box, white at
  // alpha 64 over red leaves red at 255 and lifts green and blue from 0 to 64. Finding the
  // lower-left box at y 18 also shows that GetPixel counts rows from the bottom.
  EXPECT_EQ(picture->GetPixel(21, 18), (qz::engine::Color32{255, 0, 0, 255}));

  // Flags are checked before anything runs.
  auto bad = RunCommand(Qzhost() + " " + (t.path() / "app").string() + " --screenshot " + (t.path() / "no" / "x.png").string());
  // The folder "no" was never made, so the picture could not be written there.
  EXPECT_EQ(bad.code, 2) << bad.output;
  EXPECT_NE(bad.output.find("--screenshot"), std::string::npos) << bad.output;
}

TEST(QzhostEndToEnd, BadInputGivesAClearMessageAndNonZeroExit) {
  TempFolder t;
  // Cut off in the middle of the array, so it is a readable file that is not valid JSON.
  t.Write("badjson/scene.json", "{\"objects\": [");
  t.Write("badtype/scene.json", R"({"objects":[{"name":"A","components":[{"type":"NoSuchComponent"}]}]})");
  // Gives the folder some content but no scene.json, so it differs from the case of a folder that
  // does not exist.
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

// What the README promises: exit 2 for bad input, with the file or flag named.
TEST(QzhostEndToEnd, FoldersAndUncountableTimesAreBadInput) {
  TempFolder t;
  t.Write("boot.lua", "Application.Quit(0)");
  // A folder with a script's name: the path exists, so a check for existence alone would let it
  // through. The next line does the same to scene.json.
  fs::create_directories(t.path() / "bootdir.lua");
  fs::create_directories(t.path() / "app/scene.json");
  const std::string boot = " --boot " + (t.path() / "boot.lua").string();
  struct Case {
    std::string args;
    std::string needle;
  };
  // The time cases carry a valid boot file, leaving the flag as the only thing to refuse. 1e-300
  // is finite and above zero, yet one frame at that rate would last 1e300 seconds.
  const Case cases[] = {
      {"--boot " + (t.path() / "bootdir.lua").string(), "bootdir.lua"},
      {(t.path() / "app").string(), "scene.json"},
      {"--seconds nan" + boot, "--seconds"},
      {"--seconds inf" + boot, "--seconds"},
      {"--fps inf" + boot, "--fps"},
      {"--fps nan" + boot, "--fps"},
      {"--fps 1e-300" + boot, "--fps"},
  };
  for (const auto& c : cases) {
    auto o = RunCommand(Qzhost() + " " + c.args);
    EXPECT_EQ(o.code, 2) << c.args << "\n" << o.output;
    EXPECT_NE(o.output.find(c.needle), std::string::npos) << c.args << "\n" << o.output;
  }
}

// Without --data the run gets a temporary data folder of its own, gone when it ends; a folder
// given with --data and the app's data/ stay.
TEST(QzhostEndToEnd, TemporaryDataFolderIsRemovedAtExit) {
  TempFolder t;
  // The script writes a file into the data folder, so the removal has to cope with a folder that
  // is not empty.
  t.Write("boot.lua",
          "print('data=' .. Application.persistentDataPath)\n"
          "local f = io.open(Application.persistentDataPath .. '/made.txt', 'w') f:write('x') f:close()\n"
          "Application.Quit(0)");
  t.Write("hall/data/keep.txt", "k");
  t.Write("hall/scene.json", R"({"objects":[]})");
  // Cuts the path out of the line the script prints. For "data=/tmp/d\n" the mark is at 0 and the
  // newline at 11, so 11 - 0 - 5 = 6 characters are taken from position 5: "/tmp/d".
  const auto dataOf = [](const std::string& output) {
    const auto at = output.find("data=");
    return at == std::string::npos ? std::string() : output.substr(at + 5, output.find('\n', at) - at - 5);
  };
  const std::string boot = " --boot " + (t.path() / "boot.lua").string();
  // Run with and without a frame limit; in both cases the script's Quit(0) is what should end the
  // run.
  for (const char* limit : {" --frames 50", ""}) {
    auto o = RunCommand(Qzhost() + boot + limit);
    const std::string data = dataOf(o.output);
    // Without this an empty path would pass the next check, since no file exists under an empty
    // name.
    ASSERT_FALSE(data.empty()) << o.output;
    EXPECT_FALSE(fs::exists(data)) << data;
  }
  auto given = RunCommand(Qzhost() + boot + " --data " + (t.path() / "mine").string());
  EXPECT_TRUE(fs::exists(t.path() / "mine/made.txt")) << given.output;
  // No --data here, so the app folder's own data/ is used: the new file must land beside keep.txt
  // and both must outlive the run.
  auto app = RunCommand(Qzhost() + " " + (t.path() / "hall").string() + boot);
  EXPECT_TRUE(fs::exists(t.path() / "hall/data/made.txt")) << app.output;
  EXPECT_TRUE(fs::exists(t.path() / "hall/data/keep.txt"));
}

// A run stopped by a signal (Ctrl-C, or SIGTERM from kill or timeout) ends as cleanly as a quit:
// its temporary data folder goes too.
TEST(QzhostEndToEnd, SignalledRunRemovesItsTemporaryDataFolder) {
  TempFolder t;
  // The line comes from the second frame, so the frame loop (and its signal handling) runs when
  // the test reads it and sends the signal.
  t.Write("boot.lua",
          "LuaUsage.LuaEnvManager.Instance:StartCoroutine(function() coroutine.yield()\n"
          "  print('data=' .. Application.persistentDataPath) io.stdout:flush() end)");
  struct Case {
    int signal;
    int code;
  };
  // The expected codes follow the shell's convention of 128 plus the signal number: SIGTERM is 15,
  // giving 143, and SIGINT is 2, giving 130.
  for (const Case& c : {Case{SIGTERM, 143}, Case{SIGINT, 130}}) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // The child only calls what is safe after a fork until it execs: no allocation there, since
    // another thread of this process (a sanitizer's, say) may hold the allocator's lock.
    const std::string bin = Qzhost(), boot = (t.path() / "boot.lua").string();
    // Forks directly instead of using RunCommand, because the test needs the host's own process id
    // to signal it while it is still running.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(bin.c_str(), bin.c_str(), "--boot", boot.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // The line arrives once the host runs its frames; nothing else ends the run.
    std::string text;
    // Reads byte by byte up to the newline. The parent has closed its copy of the write end, so if
    // the child dies early read returns 0 and the loop ends; with that copy open it would wait
    // forever.
    char ch;
    while (text.find('\n') == std::string::npos && ::read(out[0], &ch, 1) == 1) text += ch;
    ::kill(child, c.signal);
    int status = 0;
    // Waiting for the child to end comes before the folder check; otherwise the test could look
    // while the host is still cleaning up.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(out[0]);
    // True only if the host handled the signal and exited by itself; a process killed by the
    // default action reports WIFSIGNALED instead.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << c.signal;
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    ASSERT_EQ(text.rfind("data=", 0), 0u) << text;
    // Drops the 5 characters of "data=" in front and the newline at the end, 6 in all.
    const std::string data = text.substr(5, text.size() - 6);
    EXPECT_FALSE(fs::exists(data)) << data;
  }
}

TEST(QzhostEndToEnd, StrictTurnsABootErrorIntoAFailure) {
  TempFolder t;
  t.Write("boot.lua", "this is not lua");
  auto lenient = RunCommand(Qzhost() + " --boot " + (t.path() / "boot.lua").string() + " --frames 5");
  // Without --strict the Lua error is only logged and the host runs its 5 frames to a normal exit.
  EXPECT_EQ(lenient.code, 0) << lenient.output;
  EXPECT_NE(lenient.output.find("[exception]"), std::string::npos) << lenient.output;
  auto strict = RunCommand(Qzhost() + " --strict --boot " + (t.path() / "boot.lua").string() + " --frames 5");
  EXPECT_EQ(strict.code, 70) << strict.output;
}

TEST(QzhostEndToEnd, ScreenAndInputFlagsAreCheckedBeforeAnythingRuns) {
  TempFolder t;
  // The script's only output is the marker the loop looks for: if "booted" is absent, the flag was
  // refused before the boot file ran.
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
  // tick queues itself again through RunInMain to be called on later frames. On escape it returns
  // before doing so, and exit code 4 shows that the run ended by this path and not by the frame
  // limit.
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
  // At 200 frames a second a frame lasts 5 ms, so even the full 50 frames take about a quarter of
  // a second.
  auto o = RunCommand(Qzhost() + " --screen 800x600 --fps 200 --frames 50 --input " + (t.path() / "events.json").string() +
                      " --boot " + (t.path() / "boot.lua").string());
  EXPECT_EQ(o.code, 4) << o.output;
  // The press names no pointer and so uses pointer 0, which scripts see both as mouse button 0 and
  // as one touch.
  for (const char* line : {"screen 800x600", "frame 4: down, touches 1", "frame 6: up", "frame 8: escape"}) {
    EXPECT_NE(o.output.find(line), std::string::npos) << "missing: " << line << "\n" << o.output;
  }
}

}  // namespace
