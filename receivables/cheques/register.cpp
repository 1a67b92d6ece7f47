#include "receivables/cheques/register.h"

#include "core/windowregistry.h"

namespace tv::cheques {

void RegisterChequeWindows() {}

}  // namespace tv::cheques
