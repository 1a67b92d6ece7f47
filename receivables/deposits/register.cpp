#include "receivables/deposits/register.h"

#include "core/windowregistry.h"

namespace tv::deposits {

void RegisterDepositWindows() {}

}  // namespace tv::deposits
