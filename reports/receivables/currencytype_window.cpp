/*
 * Builds and resets the criteria shared by report windows that ask for two dates, a currency and a
 * type. A derived window passes its name, caption and type entries and implements Imprimir, where
 * rangeCaption gives it the range line for its layout.
 */
#include "reports/receivables/currencytype_window.h"

#include "core/reportwindow.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

CurrencyTypeWindow::CurrencyTypeWindow(const QString &name, const QString &caption, const QStringList &types)
    : ui::Form(name)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mDel = ReportDatePicker(this, "mDel");
    mAl = ReportDatePicker(this, "mAl");
    tMoneda = CurrencyList(this);
    tTipo = ui::named(new QComboBox(this), "tTipo");
    tTipo->setEditable(false);
    // Borrows the currency list's font, so tMoneda has to exist before this line.
    tTipo->setFont(tMoneda->font());
    tTipo->addItems(types);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA INICIAL :"_s, this), 0, 0);
    grid->addWidget(mDel, 0, 1);
    grid->addWidget(new QLabel(u"FECHA FINAL :"_s, this), 1, 0);
    grid->addWidget(mAl, 1, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 2, 0);
    grid->addWidget(tMoneda, 2, 1);
    grid->addWidget(new QLabel(u"TIPO:"_s, this), 3, 0);
    grid->addWidget(tTipo, 3, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Imprimir is pure virtual here; called at the click, long after construction, it reaches the
    // derived window's version.
    connect(btImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
}

void CurrencyTypeWindow::onShow()
{
    LoadCriteria(this, tMoneda, nullptr);
    // The entries are added once, in the constructor, so an earlier choice would otherwise survive
    // to the next opening.
    tTipo->setCurrentIndex(0);
    const QDate today = Clock::today();
    mDel->setDate(today);
    mAl->setDate(today);
}

QString CurrencyTypeWindow::rangeCaption() const
{
    return u"DEL: "_s + fmt::ShortDateText(mDel->date()) + u"  AL: "_s + fmt::ShortDateText(mAl->date())
           + u"  MONEDA: "_s + tMoneda->currentText();
}

}  // namespace tv::receivables_reports
