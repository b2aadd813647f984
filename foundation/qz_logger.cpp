#include "foundation/qz_logger.h"

std::shared_ptr<QZLogger> QZLogger::Instance() {
  static const std::shared_ptr<QZLogger> instance = std::make_shared<QZLogger>();
  return instance;
}
