#ifndef APP_REPORT_MODEL_SUMMARYPAGEITEMOBJ_H
#define APP_REPORT_MODEL_SUMMARYPAGEITEMOBJ_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportPageItemObj.h"

namespace Ovrana {

class RadiometricCellItem;

// The report's summary page: two rows, the summary table in the first.
class SummaryPageItemObj : public ReportPageItemObj, public ISubject<SummaryPageItemObj>
{
    Q_OBJECT

public:
    enum { Type = ReportItemType::SummaryPage };
    static constexpr int LineCount = 2;

    explicit SummaryPageItemObj(QGraphicsItem *parent = nullptr);
    ~SummaryPageItemObj() override;

    int type() const override { return Type; }
    QPixmap thumbnail() override;
    QString pageName() const override;

    // The main radiometric cells of the content pages, gathered by the page
    // list, for the summary table.
    void setSummaryPictures(const QList<RadiometricCellItem *> &cells);
};

} // namespace Ovrana

#endif
