#include "data_check.h"

namespace datagen {

CheckResult CheckDataRoot(const std::string&) { return {}; }

} // namespace datagen
