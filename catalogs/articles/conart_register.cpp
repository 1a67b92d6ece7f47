/*
 * Gives the window registry one factory for each of two windows, so that a window is built when
 * its factory runs and not at registration, and installs the callback through which the article
 * master reaches OpenBalanceDialog.
 */
#include "catalogs/articles/conart_register.h"

#include "catalogs/articles/conart.h"
#include "catalogs/articles/depa.h"
#include "catalogs/articles/maeinvarticulos.h"
#include "catalogs/articles/maeinvarticulosex1.h"
#include "catalogs/articles/saldos.h"
#include "core/windowregistry.h"

namespace tv::articles {

void RegisterArticleWindows()
{
    core::RegisterWindow(QStringLiteral("frmConArt"), [] { return new frmConArt; });
    core::RegisterWindow(QStringLiteral("frmDepa"), [] { return new frmDepa; });
    // The master has disabled itself already; the dialog enables it on close.
    fMaeInvArticulos::SetBalanceOpener([](fMaeInvArticulos *master, const QString &code, const QString &description) {
        OpenBalanceDialog(master, code, description);
    });
}

}  // namespace tv::articles
