#ifndef APP_REPORT_MODEL_APPENDIXPAGEITEMOBJ_H
#define APP_REPORT_MODEL_APPENDIXPAGEITEMOBJ_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportPageItemObj.h"

namespace Ovrana {

class TextUnitItem;

// The report's appendix: 16 rows, a full-width text cell in the first.
class AppendixPageItemObj : public ReportPageItemObj, public ISubject<AppendixPageItemObj>
{
    Q_OBJECT

public:
    enum { Type = ReportItemType::AppendixPage };
    static constexpr int LineCount = 16;

    explicit AppendixPageItemObj(QGraphicsItem *parent = nullptr);
    ~AppendixPageItemObj() override;

    int type() const override { return Type; }
    QPixmap thumbnail() override;
    QString pageName() const override;

    // Null once the user has deleted it.
    TextUnitItem *textCell() const;

private:
    TextUnitItem *m_textCell = nullptr;
};

} // namespace Ovrana

#endif
