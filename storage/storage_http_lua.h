// Script bindings of the HTTP worker: Tools.QZHttpDwon and System.Net.Security.SslPolicyErrors
// (each also under CS.). Add it once with qz::lua::Bindings::Add(&RegisterStorageHttpLua).
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterStorageHttpLua(qz::lua::Registry& r);
