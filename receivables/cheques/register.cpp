/*
 * Ties window names to the functions that create the windows, and hands two report layouts to the
 * layout registry. It has to run before a window is asked for by name.
 */
#include "receivables/cheques/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "receivables/cheques/post2_window.h"
#include "receivables/cheques/postcon_window.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/postnew_window.h"
#include "receivables/cheques/postre.h"
#include "receivables/cheques/rechazados_window.h"
#include "receivables/cheques/rechazadosre.h"

using namespace Qt::StringLiterals;

namespace tv::cheques {

void RegisterChequeWindows()
{
    // The key repeats the class name letter for letter, including the lower-case x of
    // frmCxC_RechazadosDet further down. The lambda builds a new window on each call, so nothing
    // is created while registering.
    core::RegisterWindow(u"frmCXC_ChequesPostCon"_s, [] { return new frmCXC_ChequesPostCon; });
    core::RegisterWindow(u"frmCXC_ChequesPostNew"_s, [] { return new frmCXC_ChequesPostNew; });
    core::RegisterWindow(u"frmCXC_ChequesPostDet"_s, [] { return new frmCXC_ChequesPostDet; });
    core::RegisterWindow(u"frmCXC_ChequesPostEx"_s, [] { return new frmCXC_ChequesPostEx; });
    core::RegisterWindow(u"frmCXC_ChequesPostRe"_s, [] { return new frmCXC_ChequesPostRe; });
    core::RegisterWindow(u"frmCXC_ChequesPost2"_s, [] { return new frmCXC_ChequesPost2; });
    core::RegisterWindow(u"frmCXC_ChequesPost3"_s, [] { return new frmCXC_ChequesPost3; });
    core::RegisterWindow(u"frmCXC_Rechazados2"_s, [] { return new frmCXC_Rechazados2; });
    core::RegisterWindow(u"frmCxC_RechazadosDet"_s, [] { return new frmCxC_RechazadosDet; });
    core::RegisterWindow(u"frmCXC_Rechazados"_s, [] { return new frmCXC_Rechazados; });
    core::RegisterWindow(u"frmCXC_RechazadosRe"_s, [] { return new frmCXC_RechazadosRe; });
    // The layout functions themselves are passed, not their results, so no layout is built on this
    // line.
    reports::RegisterLayouts({PostDatedChequeLayout, RejectedChequeLayout});
}

}  // namespace tv::cheques
