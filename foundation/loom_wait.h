// Internal to the thread facade: sleeps that a stop request of the current facade worker cuts
// short with ThreadInterruptedException.
#pragma once

#include <stop_token>

namespace QZPlat::detail {

// The stop token of the facade worker running on this thread (null on other threads).
void SetCurrentStopToken(const std::stop_token* token);
// Sleeps `ms` milliseconds; throws ThreadInterruptedException when this facade worker's stop is
// (or gets) requested.
void SleepInterruptible(int ms);
// Throws ThreadInterruptedException when this facade worker's stop was requested.
void ThrowIfInterrupted();

}  // namespace QZPlat::detail
