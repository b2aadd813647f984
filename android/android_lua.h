// Script bindings of the Java bridge and of the fake Android side's control surface.
//
// RegisterAndroidLua (add it after qz::engine::RegisterEngineLua and before any set that passes
// Java values): the opaque classes AndroidJavaObject and AndroidJavaProxy (globals, also under
// CS), so Java objects and proxies can travel through scripts.
//
// RegisterQZFakeAndroidLua: the test-only control surface QZFake.Android (see README "Fake
// platform"). Only qzhost and tests add it. Other fakes add their own class to
// the same QZFake namespace from their own registration function
// (r.Namespace("QZFake").Class<MyFakeLua>("Social")...).
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::android {
void RegisterAndroidLua(qz::lua::Registry& r);
void RegisterQZFakeAndroidLua(qz::lua::Registry& r);
}  // namespace qz::android
