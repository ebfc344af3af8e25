#ifndef APP_REPORT_MODEL_COVERPAGEITEMOBJ_H
#define APP_REPORT_MODEL_COVERPAGEITEMOBJ_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportPageItemObj.h"

namespace Ovrana {

// The report's cover: three rows in the vertical middle of the page, the
// title text cell in the second.
class CoverPageItemObj : public ReportPageItemObj, public ISubject<CoverPageItemObj>
{
    Q_OBJECT

public:
    enum { Type = ReportItemType::CoverPage };
    static constexpr int LineCount = 3;

    explicit CoverPageItemObj(QGraphicsItem *parent = nullptr);
    ~CoverPageItemObj() override;

    int type() const override { return Type; }
    QPixmap thumbnail() override;
    QString pageName() const override;
    // Builds the document cells itself: a leading empty line that moves the
    // rows down by half the free height, then the first cell of each row.
    bool exportTo(ReportWriter *writer) override;

    // The text of the first text cell of the last row that has one.
    QString title() const;
};

} // namespace Ovrana

#endif
