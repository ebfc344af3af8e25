#include "senv/svc/util/WrappedText.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace Ovrana {

double layOutWrapped(QTextLayout &layout, const QString &text, const QFont &font, double width,
                     Qt::Alignment alignment, QPaintDevice *device)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(laid);
    layout.setFont(device ? QFont(font, device) : font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace Ovrana
