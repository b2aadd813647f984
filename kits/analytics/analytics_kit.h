// AnalyticsKit: the outside analytics kit (dependency check continued on a kit thread, the default
// application instance, log level, events with parameters) and its dynamic links (raised on any
// thread). Every member may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace qz::kits {

// The dependency check's outcome; the names are the kit's own, typos included.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavilableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
// "Available", "UnavailableDisabled", ...; "UnavailableOther" for a value outside the enum.
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, std::int64_t> value;
};

class AnalyticsKit {
 public:
  using Continuation = std::function<void(DependencyStatus)>;
  using DynamicLinkHandler = std::function<void(const std::string& url)>;
  using SubscriptionId = std::uint64_t;

  // The kit's standard parameter names.
  static constexpr const char* kParameterCurrency = "currency";
  static constexpr const char* kParameterValue = "value";

  virtual ~AnalyticsKit() = default;

  // The process's kit (the fake: the stand-in has no other).
  static AnalyticsKit& Get();

  // Checks and fixes the kit's dependencies; `continuation` runs when done, on a kit thread.
  virtual void CheckAndFixDependenciesAsync(Continuation continuation) = 0;
  // Touches (and so makes) the kit's default application instance.
  virtual void TouchDefaultInstance() = 0;
  virtual void SetLogLevel(int level) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  // The dynamic-link event: handlers run on whatever thread the kit raises it.
  virtual SubscriptionId AddDynamicLinkReceived(DynamicLinkHandler handler) = 0;
  virtual void RemoveDynamicLinkReceived(SubscriptionId id) = 0;
};

}  // namespace qz::kits
