#include "platform/reports/headingfit.h"

#include "platform/printing/fonts.h"

namespace tv::reports {

QStringList HeadingsCut(const Layout &layout)
{
    QStringList cut;
    for (const Section &s : layout.sections) {
        if (s.kind != SectionKind::ReportHeader && s.kind != SectionKind::PageHeader
            && s.kind != SectionKind::GroupHeader)
            continue;
        for (const Control &c : s.controls) {
            if (c.kind != ControlKind::Label || c.wrap || !c.visible || c.caption.contains(u'%')
                || c.caption.trimmed().isEmpty())
                continue;
            // A caption the window replaces names its control: it is no heading.
            if (c.caption.compare(c.name, Qt::CaseInsensitive) == 0) continue;
            const double need = print::textWidthCm(c.font, c.caption), have = print::twipsToCm(c.rect.width);
            if (need > have + 1e-6)
                cut << QStringLiteral("%1: %2 (%3 cm de %4)")
                           .arg(c.name, c.caption, QString::number(have, 'f', 2), QString::number(need, 'f', 2));
        }
    }
    return cut;
}

}  // namespace tv::reports
