// AttributionKit: the outside attribution kit (enable state, start with a configuration and its six
// result delegates, events with revenue and callback parameters, the attribution record, ad ids)
// and its two id plug-ins (OAID and IMEI reading).
//
// The kit calls the delegates of the configuration it was started with, on any thread; receivers
// that touch scripts hand the call over to the main thread. Every member may be called from any
// thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::kits {

using OptText = std::optional<std::string>;

struct AttributionRecord {
  OptText adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken, costType;
  std::optional<double> costAmount;
  OptText costCurrency;
};

struct AttributionEventSuccess {
  OptText Adid, Message, Timestamp, EventToken, CallbackId;
};
struct AttributionEventFailure {
  OptText Adid, Message, Timestamp, EventToken, CallbackId;
  bool WillRetry = false;
};
struct AttributionSessionSuccess {
  OptText Adid, Message, Timestamp;
};
struct AttributionSessionFailure {
  OptText Adid, Message, Timestamp;
  bool WillRetry = false;
};

class AttributionConfig {
 public:
  using LogDelegate = std::function<void(const std::string&)>;
  using EventSuccessDelegate = std::function<void(const AttributionEventSuccess&)>;
  using EventFailureDelegate = std::function<void(const AttributionEventFailure&)>;
  using SessionSuccessDelegate = std::function<void(const AttributionSessionSuccess&)>;
  using SessionFailureDelegate = std::function<void(const AttributionSessionFailure&)>;
  using DeeplinkDelegate = std::function<void(const std::string&)>;
  using AttributionDelegate = std::function<void(const AttributionRecord&)>;

  // environment: Sandbox 0, Production 1 (passed through).
  AttributionConfig(std::string appToken, int environment) : appToken(std::move(appToken)), environment(environment) {}

  void SetLogLevel(int level) { logLevel = level; }
  // The kit's own log texts.
  void SetLogDelegate(LogDelegate d) { logDelegate = std::move(d); }
  // Each delegate is registered under the name of the scene object that receives the kit's
  // callbacks; the order of registration is kept in `registrations` ("EventSuccess@Adjust", ...).
  void SetEventSuccessDelegate(EventSuccessDelegate d, const std::string& objectName);
  void SetEventFailureDelegate(EventFailureDelegate d, const std::string& objectName);
  void SetSessionSuccessDelegate(SessionSuccessDelegate d, const std::string& objectName);
  void SetSessionFailureDelegate(SessionFailureDelegate d, const std::string& objectName);
  void SetDeferredDeeplinkDelegate(DeeplinkDelegate d, const std::string& objectName);
  void SetAttributionChangedDelegate(AttributionDelegate d, const std::string& objectName);

  std::string appToken;
  int environment = 0;
  std::optional<int> logLevel;
  LogDelegate logDelegate;
  EventSuccessDelegate eventSuccess;
  EventFailureDelegate eventFailure;
  SessionSuccessDelegate sessionSuccess;
  SessionFailureDelegate sessionFailure;
  DeeplinkDelegate deferredDeeplink;
  AttributionDelegate attributionChanged;
  std::vector<std::string> registrations;
};

struct AttributionEvent {
  explicit AttributionEvent(std::string token) : eventToken(std::move(token)) {}
  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
  void AddCallbackParameter(std::string key, std::string value) {
    callbackParameters.emplace_back(std::move(key), std::move(value));
  }
  void SetTransactionId(std::string id) { transactionId = std::move(id); }

  std::string eventToken;
  std::optional<double> revenue;
  std::string currency;
  std::optional<std::string> transactionId;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

class AttributionKit {
 public:
  virtual ~AttributionKit() = default;

  // The process's kit (the fake: the stand-in has no other).
  static AttributionKit& Get();

  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void Start(AttributionConfig config) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual std::optional<AttributionRecord> GetAttribution() const = 0;
  virtual OptText GetAdid() const = 0;
  virtual OptText GetIdfa() const = 0;

  // The OAID and IMEI plug-ins: read the device id, or do not.
  virtual void ReadOaid() = 0;
  virtual void DoNotReadOaid() = 0;
  virtual void ReadImei() = 0;
  virtual void DoNotReadImei() = 0;
};

}  // namespace qz::kits
