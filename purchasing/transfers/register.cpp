#include "purchasing/transfers/register.h"

#include "core/windowregistry.h"

namespace tv::transfers {

void RegisterTransferWindows() {}

}  // namespace tv::transfers
