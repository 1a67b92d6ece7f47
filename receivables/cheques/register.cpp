#include "receivables/cheques/register.h"

#include "core/windowregistry.h"
#include "receivables/cheques/postcon_window.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/postnew_window.h"
#include "receivables/cheques/postre.h"

using namespace Qt::StringLiterals;

namespace tv::cheques {

void RegisterChequeWindows()
{
    core::RegisterWindow(u"frmCXC_ChequesPostCon"_s, [] { return new frmCXC_ChequesPostCon; });
    core::RegisterWindow(u"frmCXC_ChequesPostNew"_s, [] { return new frmCXC_ChequesPostNew; });
    core::RegisterWindow(u"frmCXC_ChequesPostDet"_s, [] { return new frmCXC_ChequesPostDet; });
    core::RegisterWindow(u"frmCXC_ChequesPostEx"_s, [] { return new frmCXC_ChequesPostEx; });
    core::RegisterWindow(u"frmCXC_ChequesPostRe"_s, [] { return new frmCXC_ChequesPostRe; });
}

}  // namespace tv::cheques
