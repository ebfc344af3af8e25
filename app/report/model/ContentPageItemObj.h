#ifndef APP_REPORT_MODEL_CONTENTPAGEITEMOBJ_H
#define APP_REPORT_MODEL_CONTENTPAGEITEMOBJ_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportPageItemObj.h"

#include <functional>

namespace Ovrana {

class RadiometricCellItem;

// The page of one analysed picture: 16 rows filled from a template stream
// or by the editor.
class ContentPageItemObj : public ReportPageItemObj, public ISubject<ContentPageItemObj>
{
    Q_OBJECT

public:
    enum { Type = ReportItemType::ContentPage };
    static constexpr int LineCount = 16;

    ContentPageItemObj();
    ~ContentPageItemObj() override;

    int type() const override { return Type; }

    // Reads a page stream into the rows; a page holding cells is cleared
    // first, so structure and content stay in step.
    void load(QDataStream &stream) override;
    QPixmap thumbnail() override;
    QString pageName() const override { return m_templateName; }

    QString templateName() const { return m_templateName; }
    void setTemplateName(const QString &name) { m_templateName = name; }
    int mainPictureId() const { return m_mainPictureId; }
    void setMainPictureId(int id) { m_mainPictureId = id; }

    // The first radiometric cell marked main, or null.
    RadiometricCellItem *mainRadiometricCell() const;
    // Marks the cell main (unmarking the others) and takes its picture id;
    // null only resets the id. Observers are told in both cases.
    void setMainRadiometricCell(RadiometricCellItem *cell);

    // False while the main cell's picture data are missing.
    bool isReady() override;
    // Queues a job on the main cell's picture whose completion tells the
    // cell's observers and calls `done`; false without a main picture.
    bool refresh(std::function<void()> done) override;
    // Starts loading the main cell's missing picture data, telling no one.
    void preload() override;
    // Completion of a refresh: calls the stored callback, which stays stored.
    void onMainCellRefreshed();

protected:
    std::function<void()> m_refreshCallback;

private:
    QString m_templateName;
    int m_mainPictureId = 0;
};

} // namespace Ovrana

#endif
