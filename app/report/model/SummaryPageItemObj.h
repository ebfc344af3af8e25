#ifndef APP_REPORT_MODEL_SUMMARYPAGEITEMOBJ_H
#define APP_REPORT_MODEL_SUMMARYPAGEITEMOBJ_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportPageItemObj.h"

#include <vector>

namespace Ovrana {

class RadiometricCellItem;
class SummaryItem;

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

    // Looked up in the rows, so a deleted table is never reached.
    SummaryItem *summaryItem() const;
    // The main radiometric cells of the content pages, in page-list order.
    void setSummaryPictures(const std::vector<RadiometricCellItem *> &cells);
};

} // namespace Ovrana

#endif
