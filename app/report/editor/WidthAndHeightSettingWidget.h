/*
 * Keeps a pair of line edits and a report cell at the same size, as a widget that is also the
 * cell's observer. setItem() chooses the cell; its notifications arrive in update() and typed text
 * in the two slots. Both paths end in the same held size, so the texts can be rebuilt from it at
 * any time.
 */
#ifndef APP_REPORT_EDITOR_WIDTHANDHEIGHTSETTINGWIDGET_H
#define APP_REPORT_EDITOR_WIDTHANDHEIGHTSETTINGWIDGET_H

#include "app/report/model/IObserver.h"

#include <QWidget>

namespace TesselControl {
class CFixedContentLineEdit;
class CLabel;
}

namespace Ovrana {

class ReportCellItem;

// Width and height of one cell in centimetres; follows the cell as its
// observer and resizes it when a size is typed.
class WidthAndHeightSettingWidget : public QWidget, public IObserver<ReportCellItem>
{
    Q_OBJECT
public:
    explicit WidthAndHeightSettingWidget(QWidget *parent = nullptr);
    ~WidthAndHeightSettingWidget() override;

    // Null lets go of the cell; the last size stays on show.
    void setItem(ReportCellItem *cell);
    ReportCellItem *item() const { return m_cell; }
    // Page units.
    double heldWidth() const { return m_width; }
    double heldHeight() const { return m_height; }

    using QWidget::update;
    // This name hides QWidget::update(), hence the using line above.
    void update(ISubject<ReportCellItem> *subject) override;
    void subjectDestroyed(ISubject<ReportCellItem> *subject) override;

public slots:
    void onWidthChanged(QString strWidth);
    void onHeightChanged(QString strHieght);

private:
    void showSize();
    void applyTypedSize();
    static double readCentimetres(const QString &text);

    double m_width = 1.0;
    double m_height = 1.0;
    // Not owned; subjectDestroyed() clears it when the cell dies first.
    ReportCellItem *m_cell = nullptr;
    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CFixedContentLineEdit *m_widthEdit = nullptr;
    TesselControl::CFixedContentLineEdit *m_heightEdit = nullptr;
};

} // namespace Ovrana

#endif
