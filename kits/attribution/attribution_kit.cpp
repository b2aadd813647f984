/*
 * Fills the delegate slots of a configuration before it is handed to the kit's Start. Each setter
 * stores its function in a slot of its own and appends a text to the one shared `registrations`
 * list, which therefore shows the order of the setter calls.
 */
#include "kits/attribution/attribution_kit.h"

namespace qz::kits {

// Setting the same delegate twice replaces the function but adds a second entry, so the list
// counts calls rather than filled slots.
void AttributionConfig::SetEventSuccessDelegate(EventSuccessDelegate d, const std::string& objectName) {
  eventSuccess = std::move(d);
  registrations.push_back("EventSuccess@" + objectName);
}
void AttributionConfig::SetEventFailureDelegate(EventFailureDelegate d, const std::string& objectName) {
  eventFailure = std::move(d);
  registrations.push_back("EventFailure@" + objectName);
}
void AttributionConfig::SetSessionSuccessDelegate(SessionSuccessDelegate d, const std::string& objectName) {
  sessionSuccess = std::move(d);
  registrations.push_back("SessionSuccess@" + objectName);
}
void AttributionConfig::SetSessionFailureDelegate(SessionFailureDelegate d, const std::string& objectName) {
  sessionFailure = std::move(d);
  registrations.push_back("SessionFailure@" + objectName);
}
void AttributionConfig::SetDeferredDeeplinkDelegate(DeeplinkDelegate d, const std::string& objectName) {
  deferredDeeplink = std::move(d);
  registrations.push_back("DeferredDeeplink@" + objectName);
}
void AttributionConfig::SetAttributionChangedDelegate(AttributionDelegate d, const std::string& objectName) {
  attributionChanged = std::move(d);
  registrations.push_back("AttributionChanged@" + objectName);
}

}  // namespace qz::kits
