/*
 * Answers the Java bridge's calls from an in-memory table of classes that tests fill through
 * chained builders. A class, field or method request is journaled before its lookup can throw, so
 * failed requests leave a trace too. Instance and static calls meet in Dispatch, which picks an
 * overload under the lock, copies its answer and runs answer functions after unlocking. Objects
 * are shared instances behind numbered references, and the builders, references and journal share
 * the singleton's one mutex. Replies go the other way, into the engine's message channel.
 */
#include "android/fake_android_side.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "android/android_player.h"
#include "android/java_object.h"
#include "engine/engine.h"

namespace qz::android {

// ---------------------------------------------------------------- answers

FakeAnswer FakeAnswer::Value(JavaValue v) {
  FakeAnswer a;
  a.kind_ = Kind::Value;
  a.value_ = std::move(v);
  return a;
}

FakeAnswer FakeAnswer::Queue(std::vector<JavaValue> values) {
  FakeAnswer a;
  a.kind_ = Kind::Queue;
  // The deque sits behind a shared_ptr, so copies of this answer draw from one queue. If Answer
  // gives Queue({1, 2}) to two overloads, a call to the first takes 1 and a call to the second
  // then takes 2.
  a.queue_ = std::make_shared<std::deque<JavaValue>>(values.begin(), values.end());
  return a;
}

// Dispatch calls f after releasing the lock, on the thread that made the call. Several threads may
// therefore be inside f at once, and f must guard any state it captures.
FakeAnswer FakeAnswer::With(Function f) {
  FakeAnswer a;
  a.kind_ = Kind::Function;
  a.function_ = std::move(f);
  return a;
}

FakeAnswer FakeAnswer::Throw(std::string text) {
  FakeAnswer a;
  a.kind_ = Kind::Throw;
  a.error_ = std::move(text);
  return a;
}

// ---------------------------------------------------------------- class builder

FakeClassBuilder& FakeClassBuilder::Ctor(bool present) {
  std::lock_guard lock(side_.mutex_);
  side_.ClassLocked(name_).ctor = present;
  return *this;
}

FakeClassBuilder& FakeClassBuilder::StaticField(const std::string& name, JavaValue value) {
  std::lock_guard lock(side_.mutex_);
  FakeAndroidSide::Field_ f;
  f.value = std::move(value);
  side_.ClassLocked(name_).fields[name] = std::move(f);
  return *this;
}

FakeClassBuilder& FakeClassBuilder::StaticObject(const std::string& name, const std::string& objectClass) {
  std::lock_guard lock(side_.mutex_);
  FakeAndroidSide::Field_ f;
  f.isObject = true;
  // objectClass is not checked against the defined classes. The field can still be read, but a
  // method call on the object fails in Dispatch until that class is defined.
  if (!objectClass.empty()) f.instance = std::make_shared<FakeAndroidSide::Instance_>(FakeAndroidSide::Instance_{objectClass});
  side_.ClassLocked(name_).fields[name] = std::move(f);
  return *this;
}

namespace {
// Keeps one method per name and parameter list. The result type is not compared, so defining
// f(String) -> boolean after f(String) -> void replaces the void one. A new overload goes behind
// the existing ones of its name, and Dispatch tries them in that order.
template <class M>
void Put(M& methods, const std::string& name, typename M::mapped_type m) {
  auto [b, e] = methods.equal_range(name);
  for (auto it = b; it != e; ++it) {
    if (it->second.params == m.params) {
      it->second = std::move(m);
      return;
    }
  }
  methods.emplace(name, std::move(m));
}
}  // namespace

FakeClassBuilder& FakeClassBuilder::Method(const std::string& name, std::vector<JavaType> params, JavaType result,
                                           FakeAnswer answer) {
  std::lock_guard lock(side_.mutex_);
  Put(side_.ClassLocked(name_).methods, name, FakeAndroidSide::Method_{std::move(params), result, std::move(answer)});
  return *this;
}

FakeClassBuilder& FakeClassBuilder::StaticMethod(const std::string& name, std::vector<JavaType> params,
                                                 JavaType result, FakeAnswer answer) {
  std::lock_guard lock(side_.mutex_);
  Put(side_.ClassLocked(name_).statics, name, FakeAndroidSide::Method_{std::move(params), result, std::move(answer)});
  return *this;
}

FakeClassBuilder& FakeClassBuilder::Answer(const std::string& name, FakeAnswer answer) {
  std::lock_guard lock(side_.mutex_);
  auto& cls = side_.ClassLocked(name_);
  bool found = false;
  for (auto* methods : {&cls.methods, &cls.statics}) {
    auto [b, e] = methods->equal_range(name);
    for (auto it = b; it != e; ++it) {
      // Copied, not moved, because several overloads in both maps may need the same answer.
      it->second.answer = answer;
      found = true;
    }
  }
  if (!found) throw std::invalid_argument("the fake class " + name_ + " has no method " + name);
  return *this;
}

// ---------------------------------------------------------------- side

FakeAndroidSide& FakeAndroidSide::Instance() {
  static FakeAndroidSide* side = new FakeAndroidSide();  // never destroyed: JavaObjects may outlive statics
  return *side;
}

AndroidSide& AndroidSide::Current() { return FakeAndroidSide::Instance(); }

// No lock is needed here: the object is still being constructed, so no other thread can reach it.
FakeAndroidSide::FakeAndroidSide() { InstallPresetsLocked(); }

void FakeAndroidSide::Reset() {
  std::vector<std::shared_ptr<JavaProxy>> dropped;  // destroyed after the lock is released
  {
    std::lock_guard lock(mutex_);
    classes_.clear();
    // References go before the journal. A JavaObject dropped with a journal entry then finds its
    // number unknown, and Release returns without writing to the journal that is being cleared.
    refs_.clear();
    journal_.clear();
    journal_limit_ = kDefaultJournalLimit;
    // Sequence numbers restart but next_ref_ keeps counting. If it went back to 1, a handle from
    // before the reset could call or release a new object that got the same number.
    next_seq_ = 1;
    dropped.swap(proxies_);
    reply_target_ = kDefaultReplyTarget;
    InstallPresetsLocked();
  }
}

void FakeAndroidSide::InstallPresetsLocked() {
  using T = JavaType;
  auto no = [] { return FakeAnswer::Value(JavaValue(false)); };
  // Builds an instance without giving it a reference number, so the presets add nothing to
  // LiveReferences; a number is made when the field is read.
  auto instanceOf = [](const std::string& cls) {
    Field_ f;
    f.isObject = true;
    f.instance = std::make_shared<Instance_>(Instance_{cls});
    return f;
  };
  // The name is read at this moment. A later SetClassName shows up in the presets after the next
  // Reset.
  const std::string player = AndroidPlayer::ClassName();
  Class_& p = classes_[player];
  p.fields["currentActivity"] = instanceOf(player);
  p.methods.emplace("InstallAPK", Method_{{T::String}, T::Void, FakeAnswer::Value(JavaValue())});
  p.methods.emplace("LanuchApp", Method_{{T::String, T::String}, T::Bool, no()});
  p.methods.emplace("CopyString", Method_{{T::String}, T::Bool, no()});
  p.methods.emplace("IsInstall", Method_{{T::String}, T::Bool, no()});

  Class_& g = classes_[kGameActivityClass];
  g.fields["MyActivity"] = instanceOf(kGameActivityClass);
  for (const char* m : {"ShowTips", "onClickCopy", "scanFile", "isMobile_spExist", "installAPK"}) {
    g.methods.emplace(m, Method_{{T::String}, T::Bool, no()});
  }
  g.methods.emplace("shareMsg", Method_{{T::String, T::String, T::String}, T::Bool, no()});
  g.methods.emplace("OnJumpApp", Method_{{T::String, T::String}, T::Bool, no()});
}

// Creates the entry when it is missing. A builder stores the class name and comes through here on
// each call, so one that is kept across Undefine or Reset brings the class back instead of
// touching a dead entry.
FakeAndroidSide::Class_& FakeAndroidSide::ClassLocked(const std::string& name) { return classes_[name]; }

FakeClassBuilder FakeAndroidSide::Define(const std::string& className) {
  {
    std::lock_guard lock(mutex_);
    // Registers the class right away: Define with no further builder calls already gives a class
    // that has a constructor and no members.
    ClassLocked(className);
  }
  return FakeClassBuilder(*this, className);
}

void FakeAndroidSide::Undefine(const std::string& className) {
  std::lock_guard lock(mutex_);
  classes_.erase(className);
}

bool FakeAndroidSide::HasClass(const std::string& className) const {
  std::lock_guard lock(mutex_);
  return classes_.count(className) != 0;
}

std::optional<JavaType> FakeAndroidSide::ResultType(const std::string& className, const std::string& method) const {
  std::lock_guard lock(mutex_);
  auto c = classes_.find(className);
  if (c == classes_.end()) return std::nullopt;
  for (const auto* methods : {&c->second.methods, &c->second.statics}) {
    auto it = methods->find(method);
    if (it != methods->end()) return it->second.result;
  }
  return std::nullopt;
}

// Makes room before appending, so the size stays within the limit. The limit must be at least 1,
// which SetJournalLimit ensures; with 0 the loop would pop from an empty deque.
void FakeAndroidSide::JournalLocked(std::string kind, std::string className, JavaRef object, std::string member,
                                    std::vector<JavaValue> args) {
  while (journal_.size() >= journal_limit_) journal_.pop_front();
  journal_.push_back(FakeJournalEntry{next_seq_++, std::move(kind), std::move(className), object, std::move(member),
                                      std::move(args)});
}

// Numbers start at 1, which leaves 0 free to mean "no object" in static calls and journal entries.
// Several numbers may point to one instance, and each has to be released on its own.
JavaRef FakeAndroidSide::NewRefLocked(std::shared_ptr<Instance_> instance) {
  const JavaRef ref = next_ref_++;
  refs_.emplace(ref, std::move(instance));
  return ref;
}

JavaValue FakeAndroidSide::Adopt(JavaRef ref, const std::string& className) {
  return JavaValue(JavaObject::Adopt(ref, className));
}

// Unlike NewObject, this writes no journal entry and ignores the ctor flag, so an answer can
// return objects of a class that scripts cannot construct.
JavaValue FakeAndroidSide::MakeObject(const std::string& className) {
  JavaRef ref;
  {
    std::lock_guard lock(mutex_);
    if (classes_.count(className) == 0) throw JavaException("java.lang.ClassNotFoundException: " + className);
    ref = NewRefLocked(std::make_shared<Instance_>(Instance_{className}));
  }
  return Adopt(ref, className);
}

std::vector<FakeJournalEntry> FakeAndroidSide::Journal() const {
  std::lock_guard lock(mutex_);
  return {journal_.begin(), journal_.end()};
}

std::size_t FakeAndroidSide::JournalLimit() const {
  std::lock_guard lock(mutex_);
  return journal_limit_;
}

void FakeAndroidSide::SetJournalLimit(std::size_t limit) {
  std::lock_guard lock(mutex_);
  journal_limit_ = std::max<std::size_t>(1, limit);
  while (journal_.size() > journal_limit_) journal_.pop_front();
}

void FakeAndroidSide::ClearJournal() {
  std::lock_guard lock(mutex_);
  journal_.clear();
}

std::size_t FakeAndroidSide::LiveReferences() const {
  std::lock_guard lock(mutex_);
  return refs_.size();
}

std::vector<std::shared_ptr<JavaProxy>> FakeAndroidSide::Proxies() const {
  std::lock_guard lock(mutex_);
  return proxies_;
}

void FakeAndroidSide::SetReplyTarget(std::string objectName) {
  std::lock_guard lock(mutex_);
  reply_target_ = std::move(objectName);
}

std::string FakeAndroidSide::ReplyTarget() const {
  std::lock_guard lock(mutex_);
  return reply_target_;
}

void FakeAndroidSide::Reply(const std::string& cmd, const std::optional<std::string>& value) {
  // The ordered variant keeps insertion order, so "cmd" comes before "value" in the text; the
  // plain json type would sort the keys.
  nlohmann::ordered_json j;
  j["cmd"] = cmd;
  j["value"] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  // An indent of -1 gives compact text on one line. The replace handler puts U+FFFD in place of
  // invalid UTF-8, where the default handler would throw.
  ReplyRaw(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FakeAndroidSide::ReplyRaw(const std::string& text) {
  std::string target;
  {
    std::lock_guard lock(mutex_);
    // The target is read and journaled under one lock, so the entry names the object this reply
    // really goes to, even if SetReplyTarget runs at the same time. The send itself happens after
    // unlocking.
    target = reply_target_;
    JournalLocked("reply", "", 0, target, {JavaValue(text)});
  }
  qz::engine::Engine::Get().SendMessage(target, "RecvMessage", text);
}

JavaValue FakeAndroidSide::InvokeProxy(const std::shared_ptr<JavaProxy>& proxy, const std::string& method,
                                       std::vector<JavaValue> args, Thread thread) {
  if (!proxy) throw std::invalid_argument("InvokeProxy: no proxy");
  {
    std::lock_guard lock(mutex_);
    // The entry is written before the proxy runs, so it stays even when Invoke throws, and it
    // precedes whatever the proxy journals itself.
    JournalLocked("proxy", proxy->interfaceName(), 0, method, args);
  }
  if (thread == Thread::Caller) return proxy->Invoke(method, args);
  JavaValue result;
  std::exception_ptr error;
  std::jthread worker([&] {
    pthread_setname_np(pthread_self(), "FakeAndroid");
    // An exception that leaves a thread's function ends the process through std::terminate, so it
    // is caught here and carried to the caller.
    try {
      result = proxy->Invoke(method, args);
    } catch (...) {
      error = std::current_exception();
    }
  });
  // Joining comes before result and error are read: it makes the worker's writes visible and keeps
  // the locals captured by reference alive while the worker uses them.
  worker.join();
  if (error) std::rethrow_exception(error);
  return result;
}

// ---------------------------------------------------------------- AndroidSide

void FakeAndroidSide::FindClass(const std::string& className) {
  std::lock_guard lock(mutex_);
  JournalLocked("class", className, 0, "", {});
  if (classes_.count(className) == 0) throw JavaException("java.lang.ClassNotFoundException: " + className);
}

JavaRef FakeAndroidSide::NewObject(const std::string& className) {
  std::lock_guard lock(mutex_);
  JournalLocked("new", className, 0, "<init>", {});
  auto it = classes_.find(className);
  if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
  // A missing constructor is reported as a missing method named <init>, which is the JVM's own
  // name for constructors.
  if (!it->second.ctor) throw JavaException("java.lang.NoSuchMethodError: " + className + ".<init>() -> void");
  return NewRefLocked(std::make_shared<Instance_>(Instance_{className}));
}

JavaValue FakeAndroidSide::GetStaticField(const std::string& className, const std::string& field, JavaType type) {
  JavaRef ref = 0;
  std::string objectClass;
  {
    std::lock_guard lock(mutex_);
    JournalLocked("field", className, 0, field, {});
    auto c = classes_.find(className);
    if (c == classes_.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
    auto f = c->second.fields.find(field);
    if (f == c->second.fields.end()) throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
    const Field_& fd = f->second;
    if (fd.isObject) {
      if (type != JavaType::Object) {
        throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field + " is not " + JavaTypeName(type));
      }
      if (!fd.instance) return JavaValue();
      objectClass = fd.instance->className;
      // Each read gives a new number for the same instance, so two reads of one field add two live
      // references.
      ref = NewRefLocked(fd.instance);
    } else {
      // A null value can be read as Object or String. Other values need the exact type, with no
      // widening as for method arguments: an int field read as long is an error.
      if (!(fd.value.isNull() ? type == JavaType::Object || type == JavaType::String : fd.value.type() == type)) {
        throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field + " is not " + JavaTypeName(type));
      }
      return fd.value;
    }
  }
  return Adopt(ref, objectClass);
}

JavaValue FakeAndroidSide::CallMethod(JavaRef object, const std::string& method, const std::vector<JavaValue>& args,
                                      JavaType result) {
  std::string className;
  {
    std::lock_guard lock(mutex_);
    auto it = refs_.find(object);
    // An unknown reference is journaled with an empty class name before the exception is thrown.
    className = it == refs_.end() ? std::string() : it->second->className;
    JournalLocked("call", className, object, method, args);
    if (it == refs_.end()) throw JavaException("java.lang.NullPointerException: " + method + " on a released object");
  }
  // The lock has been released here and Dispatch takes it again. Only the class name is carried
  // over, so releasing the object in between does not stop the call.
  return Dispatch(className, object, method, args, result, false);
}

JavaValue FakeAndroidSide::CallStaticMethod(const std::string& className, const std::string& method,
                                            const std::vector<JavaValue>& args, JavaType result) {
  {
    std::lock_guard lock(mutex_);
    JournalLocked("static", className, 0, method, args);
  }
  return Dispatch(className, 0, method, args, result, true);
}

// Works in two phases: under the lock it chooses the method, converts the arguments and takes the
// answer; after that it evaluates the answer without the lock and fits the value to the result
// type.
JavaValue FakeAndroidSide::Dispatch(const std::string& className, JavaRef object, const std::string& method,
                                    const std::vector<JavaValue>& args, JavaType result, bool isStatic) {
  FakeAnswer answer;
  std::vector<JavaValue> converted;
  JavaValue next;
  {
    std::lock_guard lock(mutex_);
    auto c = classes_.find(className);
    if (c == classes_.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
    auto& methods = isStatic ? c->second.statics : c->second.methods;
    auto [b, e] = methods.equal_range(method);
    Method_* found = nullptr;
    // The first overload that fits wins, not the closest one. With (long) defined before (int), an
    // int argument goes to the (long) method because it widens. The result type must match
    // exactly.
    for (auto it = b; it != e && found == nullptr; ++it) {
      Method_& m = it->second;
      if (m.result != result || m.params.size() != args.size()) continue;
      bool fits = true;
      for (std::size_t i = 0; i < args.size() && fits; ++i) fits = args[i].FitsParameter(m.params[i]);
      if (fits) found = &m;
    }
    if (found == nullptr) {
      throw JavaException("java.lang.NoSuchMethodError: " + className + "." + method + DescribeArguments(args) +
                          " -> " + JavaTypeName(result) + (isStatic ? " (static)" : ""));
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
      // The answer function sees arguments in the declared types, while the journal keeps them as
      // passed: an int 21 for a long parameter is journaled as int and reaches the function as
      // long.
      converted.push_back(args[i].ConvertedTo(found->params[i]));
      if (args[i].Is<std::shared_ptr<JavaProxy>>()) {
        const auto& proxy = args[i].As<std::shared_ptr<JavaProxy>>();
        // Proxies are compared by pointer, so passing the same one again adds nothing. The list
        // shares ownership and keeps a proxy alive until Reset.
        if (std::find(proxies_.begin(), proxies_.end(), proxy) == proxies_.end()) proxies_.push_back(proxy);
      }
    }
    if (found->answer.kind_ == FakeAnswer::Kind::Queue) {
      if (found->answer.queue_->empty()) {
        throw JavaException("java.lang.IllegalStateException: " + className + "." + method + " has no answer left");
      }
      // Taken while the lock is held, so two threads calling at once cannot get the same queued
      // value.
      next = found->answer.queue_->front();
      found->answer.queue_->pop_front();
    }
    answer = found->answer;
  }
  JavaValue value;
  switch (answer.kind_) {
    case FakeAnswer::Kind::Throw: throw JavaException(answer.error_);
    case FakeAnswer::Kind::Value: value = answer.value_; break;
    case FakeAnswer::Kind::Queue: value = std::move(next); break;
    case FakeAnswer::Kind::Function: value = answer.function_(FakeCall{className, object, method, converted}); break;
  }
  // A void method drops whatever the answer produced, without a type check. This comes after the
  // switch, so a Throw answer still throws and a function still runs for its effects.
  if (result == JavaType::Void) return JavaValue();
  // The answer may be of a type that converts to the result, such as an int for a long method; one
  // that does not fit is reported as a cast error.
  if (!value.FitsParameter(result)) {
    throw JavaException("java.lang.ClassCastException: " + className + "." + method + " answered " +
                        value.ToString() + ", not " + JavaTypeName(result));
  }
  return value.ConvertedTo(result);
}

void FakeAndroidSide::Release(JavaRef object) {
  std::lock_guard lock(mutex_);
  auto it = refs_.find(object);
  if (it == refs_.end()) return;
  // Journaled before the erase, which would destroy the map entry the class name is read through.
  JournalLocked("release", it->second->className, object, "", {});
  refs_.erase(it);
}

std::string FakeAndroidSide::ClassOf(JavaRef object) {
  std::lock_guard lock(mutex_);
  auto it = refs_.find(object);
  return it == refs_.end() ? std::string() : it->second->className;
}

}  // namespace qz::android
