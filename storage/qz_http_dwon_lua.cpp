// Tools.QZHttpDwon for scripts. The callback is a script function taking the request; data is a
// Lua string (nil before a body was read); extParam holds any Lua value and gives it back as it was.
#include <span>

#include "binding/registry.h"
#include "storage/qz_http_dwon.h"
#include "storage/storage_http_lua.h"

namespace {

using qz::lua::LuaRef;
using Tools::QZHttpDwon;
using Tools::SslPolicyErrors;
using D = QZHttpDwon;
using Text = std::optional<std::string>;
using Ptr = std::shared_ptr<D>;
using ScriptCallback = qz::lua::Delegate<void(Ptr)>;

// An empty script callback is mapped to an empty Callback instead of a lambda around it. Otherwise
// the request would appear to have a callback and completion would call into nothing.
D::Callback Wrap(ScriptCallback callback) {
  if (!callback) return {};
  return [callback = std::move(callback)](Ptr d) { callback(std::move(d)); };
}

// The pointer form of any_cast gives null instead of throwing, both when the slot was never set
// and when C++ code stored another type there, such as an int. In those cases the script gets an
// empty reference.
LuaRef ExtParam(const D& d) {
  const LuaRef* v = std::any_cast<LuaRef>(&d.extParam);
  return v != nullptr ? *v : LuaRef();
}

}  // namespace

void RegisterStorageHttpLua(qz::lua::Registry& r) {
  r.Namespace("System.Net.Security")
      .Enum<SslPolicyErrors>("SslPolicyErrors", {{"None", 0},
                                                 {"RemoteCertificateNotAvailable", 1},
                                                 {"RemoteCertificateNameMismatch", 2},
                                                 {"RemoteCertificateChainErrors", 4}});
  r.Namespace("Tools")
      .Class<QZHttpDwon>("QZHttpDwon")
      .Constructor([](Text url, ScriptCallback cb) { return std::make_shared<D>(std::move(url), Wrap(std::move(cb))); })
      .StaticMethod("DoGet", qz::lua::overloads(
                                 [](Text url, ScriptCallback cb) { return D::DoGet(url, Wrap(std::move(cb))); },
                                 [](Text url, ScriptCallback cb, Text contentType) {
                                   // An explicit nil lands here as an absent content type and is
                                   // passed on as such, so the request has none. Leaving the
                                   // argument out picks the two-argument form above, which keeps
                                   // the form default.
                                   return D::DoGet(url, Wrap(std::move(cb)), contentType);
                                 }))
      .StaticMethod("DoPost", qz::lua::overloads(
                                  [](Text url, ScriptCallback cb) { return D::DoPost(url, Wrap(std::move(cb))); },
                                  [](Text url, ScriptCallback cb, Text contentType) {
                                    // Besides storing the content type, this form starts the
                                    // request with an empty set of form fields, where the
                                    // two-argument form leaves the set absent.
                                    return D::DoPost(url, Wrap(std::move(cb)), contentType);
                                  }))
      .StaticMethod("IsDown", [](Text urlKey, Text tag) { return D::IsDown(urlKey, tag); })
      .StaticMethod("GetDown", [](Text urlKey, Text tag) { return D::GetDown(urlKey, tag); })
      .StaticMethod("AddDown", [](Ptr down) { D::AddDown(down); })
      .StaticProperty("LoadingDown", [] { return D::LoadingDown(); })
      .Method("StartDown", [](D& d) { d.StartDown(); })
      .Method("SetContentType", [](D& d, Text contentType) { d.SetContentType(std::move(contentType)); })
      .Method("SetRequestTimeOut", [](D& d, int timeOut) { d.SetRequestTimeOut(timeOut); })
      .Method("SetReadTimeOut", [](D& d, int timeOut) { d.SetReadTimeOut(timeOut); })
      .Method("AddPostParam", [](D& d, const std::string& key, Text value) { d.AddPostParam(key, std::move(value)); })
      .Method("GetResponseText", [](const D& d) { return d.GetResponseText(); })
      .Method("CheckValidationResult",
              [](const D&, LuaRef sender, LuaRef certificate, LuaRef chain, int errors) {
                // Scripts pass the flags as a plain number. The check compares with None alone, so
                // a combination without an enumerator of its own, such as 2 + 4 = 6, also gives
                // false.
                return D::CheckValidationResult(sender, certificate, chain, static_cast<SslPolicyErrors>(errors));
              })
      .Method("Equals", [](const D& d, LuaRef other) {
        // Anything that is not a request is unequal.
        if (other.IsNil()) return false;
        // The conversion throws for a value that is not a request, for example a string. Catching
        // it here turns the comparison into false instead of an error in the script.
        try {
          return d.Equals(other.As<Ptr>().get());
        } catch (const std::exception&) {
          return false;
        }
      })
      .Method("GetHashCode", [](const D& d) { return d.GetHashCode(); })
      .Method("DestroySelf", [](D& d) { d.DestroySelf(); })
      .Property("Tag", [](const D& d) { return d.Tag(); }, [](D& d, Text tag) { d.SetTag(std::move(tag)); })
      .Property("url", [](const D& d) { return d.url(); }, [](D& d, Text url) { d.SetUrl(std::move(url)); })
      .Property("HaveError", [](const D& d) { return d.HaveError(); }, [](D& d, bool v) { d.SetHaveError(v); })
      .Property("maxLength", [](const D& d) { return d.maxLength(); }, [](D& d, std::int64_t v) { d.SetMaxLength(v); })
      .Property("data",
                [](const D& d) -> std::optional<std::vector<std::uint8_t>> {
                  // The shared pointer is fetched once and keeps the body alive while it is
                  // copied, even if the data is replaced meanwhile. A body of zero bytes is still
                  // a non-null pointer, so it reaches the script as an empty string and not as
                  // nil. Each read of the property copies the whole body, so scripts should keep a
                  // large one in a local.
                  if (auto body = d.data()) return *body;
                  return std::nullopt;
                },
                [](D& d, std::optional<std::vector<std::uint8_t>> v) { d.SetData(std::move(v)); })
      .Property("progress", [](const D& d) { return d.progress(); }, [](D& d, float v) { d.SetProgress(v); })
      .Property("extParam", [](const D& d) { return ExtParam(d); }, [](D& d, LuaRef v) { d.extParam = std::move(v); });
}
