// The script-facing foundation classes, bound through binding/. Add the set once at start:
//   qz::lua::Bindings::Add(&RegisterFoundationLua);
//
// Globals (also under CS): QZLogger, QZPlatConstant, EngineObjectExtensions (and IsDestroyed as a
// method of GameObject and Component), TaskTimer; Tools.QZNetToolKit, Tools.TextCodec,
// Tools.QZSimpleTask; QZPlat.Loom, QZPlat.MainThreadDispatcher, QZPlat.ThreadPoolScheduler,
// System.Threading.ThreadPriority;
// EventHandleModel.EventCenter, EventHandleModel.EventReceiver, EventHandleModel.IEvent.
//
// Script conventions here:
//   - a record is a table of its fields by name plus "__type", the record type's name; record
//     types are named by text ("NetMessageHead", "System.Int32");
//   - an event type is an integer; an event is a table with EventType (field or function),
//     ToSring and DestroySelf, or a bound event object;
//   - a task for QZSimpleTask is a function run as a coroutine: each yield waits one frame, or the
//     number of seconds yielded;
//   - a script function given to QZPlat.Loom.StartSingleThread runs on the main thread through the
//     main-thread queue, never on a worker (the VM belongs to the main thread);
//   - a script worker object of QZPlat.Loom.StartMultithreadedWorkerObjects is a table with
//     ExecuteWork(self); the pool thread hands that call to the main thread and waits for it, so
//     the thread limit still bounds how many run at once.
#pragma once

#include <cstdint>
#include <vector>

namespace qz::lua {
class Registry;
class LuaTable;
}  // namespace qz::lua

void RegisterFoundationLua(qz::lua::Registry& r);

// The native bytes of a script record (a table with "__type", see above), as
// QZNetToolKit.StructToBytes gives them; for other bindings that take record bodies. Throws
// std::runtime_error for a table that is not a record of a known type.
std::vector<uint8_t> ScriptRecordToBytes(const qz::lua::LuaTable& record);

// The parts, one per bound class file.
void RegisterQZLoggerLua(qz::lua::Registry& r);
void RegisterQZPlatConstantLua(qz::lua::Registry& r);
void RegisterEngineObjectExtensionsLua(qz::lua::Registry& r);
void RegisterQZNetToolKitLua(qz::lua::Registry& r);
void RegisterLoomLua(qz::lua::Registry& r);
void RegisterEventCenterLua(qz::lua::Registry& r);
void RegisterTaskTimerLua(qz::lua::Registry& r);
void RegisterQZSimpleTaskLua(qz::lua::Registry& r);

// The foundation's components by class name (scene files, add-by-name), registered once at start
// by the host (RegisterEverything): "TaskTimer", "EventHandleModel.EventCenter",
// "Tools.QZSimpleTask", "QZPlat.ThreadPoolScheduler", and for lookup only
// "QZPlat.MainThreadDispatchHelper", "QZPlat.EngineActivityWatch". Idempotent.
void RegisterFoundationComponents();
