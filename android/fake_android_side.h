// FakeAndroidSide: the scriptable Android side behind the Java bridge, for tests and qzhost.
//
// Classes are defined by the test: whether they have a constructor without arguments, static
// fields (a value, or an object of a class), and instance and static methods with a signature
// (parameter types and result type) and an answer: a fixed value, a queue of values (one per call;
// a call after the last one is a Java error), a function of the call, or a Java exception. A
// method may have overloads of different signatures. A call that matches no signature is a Java
// error naming the class, method and argument types.
//
// Presets (made by Reset and at first use):
//   the player class (AndroidPlayer::ClassName()) with a constructor, the static field
//     "currentActivity" (an instance of itself) and the instance methods
//     "InstallAPK"(String) -> void, "LanuchApp"(String, String), "CopyString"(String) and
//     "IsInstall"(String) -> boolean;
//   the game class "game.plorix.vek.MainActivity" with the static field "MyActivity" (an instance
//     of itself) and the instance methods "ShowTips"(String), "onClickCopy"(String),
//     "shareMsg"(String, String, String), "scanFile"(String), "OnJumpApp"(String, String),
//     "isMobile_spExist"(String) and "installAPK"(String), each -> boolean.
//   Every preset boolean method answers false until a test says otherwise.
//
// Journal: every bridge operation in order (kinds "class", "new", "field", "call", "static",
// "release", "proxy", "reply") with its class, object reference, member and arguments.
// The journal keeps the latest JournalLimit() entries (default 10,000; the oldest are dropped,
// sequence numbers keep counting), so a long qzhost run does not grow without bound.
// LiveReferences() counts references handed out and not yet released.
//
// Replies: Reply(cmd, value) sends {"cmd": cmd, "value": value} (value null when absent) through
// the engine's message channel to the reply target object's "RecvMessage" (default object name
// "PlatformTransfer"); ReplyRaw sends any text. Both from any thread.
//
// Proxies: every proxy passed as an argument is kept once (the Android side holds it). InvokeProxy
// calls a proxy's method on the calling thread, or on a worker thread of the fake that has ended
// before InvokeProxy returns (so a test knows the hand-over to the main thread is still pending).
//
// Threads: every member may be called from any thread; one lock guards the state, and no answer
// function or proxy runs under it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "android/android_side.h"
#include "android/java_proxy.h"
#include "android/java_value.h"

namespace qz::android {

// What an answer function is told.
struct FakeCall {
  std::string className;
  JavaRef object = 0;  // 0 for a static method
  std::string method;
  std::vector<JavaValue> args;
};

class FakeAnswer {
 public:
  using Function = std::function<JavaValue(const FakeCall&)>;
  static FakeAnswer Value(JavaValue v);
  static FakeAnswer Queue(std::vector<JavaValue> values);
  static FakeAnswer With(Function f);
  // The method throws a Java exception with this text.
  static FakeAnswer Throw(std::string text);

 private:
  friend class FakeAndroidSide;
  enum class Kind { Value, Queue, Function, Throw };
  Kind kind_ = Kind::Value;
  JavaValue value_;
  std::shared_ptr<std::deque<JavaValue>> queue_;
  Function function_;
  std::string error_;
};

struct FakeJournalEntry {
  std::uint64_t seq = 0;
  std::string kind;
  std::string className;
  JavaRef object = 0;
  std::string member;
  std::vector<JavaValue> args;
};

class FakeAndroidSide;

// Adds members to one defined class.
class FakeClassBuilder {
 public:
  FakeClassBuilder& Ctor(bool present = true);
  FakeClassBuilder& NoCtor() { return Ctor(false); }
  FakeClassBuilder& StaticField(const std::string& name, JavaValue value);
  // A static Object field holding one instance of `objectClass` (each read hands out a new
  // reference to it); an empty class name makes the field null.
  FakeClassBuilder& StaticObject(const std::string& name, const std::string& objectClass);
  // Defines (or, for the same parameter types, replaces) a method.
  FakeClassBuilder& Method(const std::string& name, std::vector<JavaType> params, JavaType result,
                           FakeAnswer answer);
  FakeClassBuilder& StaticMethod(const std::string& name, std::vector<JavaType> params, JavaType result,
                                 FakeAnswer answer);
  // Replaces the answer of every method (instance and static) of that name; throws
  // std::invalid_argument when the class has none.
  FakeClassBuilder& Answer(const std::string& name, FakeAnswer answer);
  FakeClassBuilder& Throw(const std::string& name, const std::string& text) {
    return Answer(name, FakeAnswer::Throw(text));
  }

 private:
  friend class FakeAndroidSide;
  FakeClassBuilder(FakeAndroidSide& side, std::string name) : side_(side), name_(std::move(name)) {}
  FakeAndroidSide& side_;
  std::string name_;
};

class FakeAndroidSide final : public AndroidSide {
 public:
  static constexpr const char* kGameActivityClass = "game.plorix.vek.MainActivity";
  static constexpr const char* kDefaultReplyTarget = "PlatformTransfer";
  enum class Thread { Caller, Worker };

  static FakeAndroidSide& Instance();

  // Forgets every class, object, proxy and journal entry, restores the presets and the default
  // reply target. References handed out before stay harmless (releasing them does nothing).
  void Reset();

  // Defines a class (an existing one is reopened: its members stay).
  FakeClassBuilder Define(const std::string& className);
  // Removes a class: its name is unknown afterwards.
  void Undefine(const std::string& className);
  bool HasClass(const std::string& className) const;
  // The result type of the first method of that name (instance, else static), if any.
  std::optional<JavaType> ResultType(const std::string& className, const std::string& method) const;

  // A new instance of a defined class with a reference, for answers that return objects.
  JavaValue MakeObject(const std::string& className);

  static constexpr std::size_t kDefaultJournalLimit = 10000;
  std::vector<FakeJournalEntry> Journal() const;
  void ClearJournal();
  std::size_t JournalLimit() const;
  // At least 1; Reset restores the default.
  void SetJournalLimit(std::size_t limit);
  std::size_t LiveReferences() const;
  std::vector<std::shared_ptr<JavaProxy>> Proxies() const;

  void SetReplyTarget(std::string objectName);
  std::string ReplyTarget() const;
  void Reply(const std::string& cmd, const std::optional<std::string>& value);
  void ReplyRaw(const std::string& text);

  // Calls `method` of the proxy with `args` on the chosen thread; the proxy's exception reaches
  // the caller.
  JavaValue InvokeProxy(const std::shared_ptr<JavaProxy>& proxy, const std::string& method,
                        std::vector<JavaValue> args, Thread thread);

  // ---- AndroidSide ----
  void FindClass(const std::string& className) override;
  JavaRef NewObject(const std::string& className) override;
  JavaValue GetStaticField(const std::string& className, const std::string& field, JavaType type) override;
  JavaValue CallMethod(JavaRef object, const std::string& method, const std::vector<JavaValue>& args,
                       JavaType result) override;
  JavaValue CallStaticMethod(const std::string& className, const std::string& method,
                             const std::vector<JavaValue>& args, JavaType result) override;
  void Release(JavaRef object) override;
  std::string ClassOf(JavaRef object) override;

 private:
  friend class FakeClassBuilder;
  struct Instance_ {
    std::string className;
  };
  struct Method_ {
    std::vector<JavaType> params;
    JavaType result;
    FakeAnswer answer;
  };
  struct Field_ {
    JavaValue value;                          // a plain value, or
    std::shared_ptr<Instance_> instance;      // an object (null instance and Object type: null)
    bool isObject = false;
  };
  struct Class_ {
    bool ctor = true;
    std::map<std::string, Field_> fields;
    std::multimap<std::string, Method_> methods;
    std::multimap<std::string, Method_> statics;
  };

  FakeAndroidSide();
  void InstallPresetsLocked();
  Class_& ClassLocked(const std::string& name);
  void JournalLocked(std::string kind, std::string className, JavaRef object, std::string member,
                     std::vector<JavaValue> args);
  JavaRef NewRefLocked(std::shared_ptr<Instance_> instance);
  JavaValue Dispatch(const std::string& className, JavaRef object, const std::string& method,
                     const std::vector<JavaValue>& args, JavaType result, bool isStatic);
  JavaValue Adopt(JavaRef ref, const std::string& className);

  // Guards every member below. Recursive because a value dropped under it may hold a JavaObject,
  // whose destructor releases its reference here.
  mutable std::recursive_mutex mutex_;
  std::map<std::string, Class_> classes_;
  std::map<JavaRef, std::shared_ptr<Instance_>> refs_;
  JavaRef next_ref_ = 1;
  std::uint64_t next_seq_ = 1;
  std::deque<FakeJournalEntry> journal_;
  std::size_t journal_limit_ = kDefaultJournalLimit;
  std::vector<std::shared_ptr<JavaProxy>> proxies_;
  std::string reply_target_ = kDefaultReplyTarget;
};

}  // namespace qz::android
