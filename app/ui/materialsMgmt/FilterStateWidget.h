#ifndef APP_UI_MATERIALSMGMT_FILTERSTATEWIDGET_H
#define APP_UI_MATERIALSMGMT_FILTERSTATEWIDGET_H

#include "app/control/material/MaterialEnums.h"
#include "app/model/materialInfoListModel/FilterStateData.h"

#include <QWidget>

#include <set>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;

namespace TesselControl {
class CIconPushButton;
class CLabel;
class CLineEdit;
class CPushButton;
class CRadioIconGroup;
class CRangeDateTimeEdit;
} // namespace TesselControl

namespace Ovrana {

class AnnotationWidget;
class CusEditComboBox;
class InstrumentSearchModel;

// The fold-out panel under the library tool bar: shoot-time range or only
// pictures without a shoot time, part of the name, colour tag, remark state
// with a remark search text, and instrument. It filters nothing itself:
// Filter emits the fields as a record, Reset clears them and emits an empty
// record. It also keeps the instrument names of the library, so that a
// confirmed instrument text can be checked.
class FilterStateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FilterStateWidget(QWidget *parent = nullptr);
    ~FilterStateWidget() override;

    void initPanel();
    // The record last emitted by Filter, or the empty one after a reset.
    FilterStateData filterData() const;
    void resetFields();
    void addInstrumentNames(const std::vector<std::string> &names);
    void removeInstrumentNames(const std::vector<std::string> &names);
    // False (and signalInvalidInstrument) for a text that names no
    // instrument of the library; an empty text passes.
    bool checkInstrumentName(const std::string &name);

    AnnotationWidget *annotationPopup() const { return m_annotationPopup; }
    InstrumentSearchModel *instrumentModel() const { return m_instrumentModel; }
    TesselControl::CIconPushButton *arrowButton() const { return m_arrowButton; }
    TesselControl::CLineEdit *instrumentLineEdit() const;
    bool isTimeKnown() const { return m_timeKnown; }
    bool isPopupShown() const { return m_popupShown; }
    int annotationFlag() const { return m_annotationFlag; }
    const std::set<std::string> &instrumentNames() const { return m_instrumentNames; }

    // The generated form.
    QWidget *FlowLayoutWidgt = nullptr;
    QWidget *TimeRadioWidget = nullptr;
    TesselControl::CLabel *TimeRadioLabel = nullptr;
    TesselControl::CRadioIconGroup *TimeRadioGroup = nullptr;
    QWidget *ColorTagWidget = nullptr;
    TesselControl::CLabel *ColorTagLabel = nullptr;
    QComboBox *ColorTagComboBox = nullptr;
    QWidget *DuringTimeWidget = nullptr;
    TesselControl::CLabel *DuringDateTimeLabel = nullptr;
    TesselControl::CRangeDateTimeEdit *DuringDateTimeEdit = nullptr;
    QWidget *NameEditWidget = nullptr;
    TesselControl::CLabel *MaterialNameLabel = nullptr;
    TesselControl::CLineEdit *MaterialNameEdit = nullptr;
    QWidget *AnnotationEditWidget = nullptr;
    TesselControl::CLabel *AnnotationLabel = nullptr;
    TesselControl::CLineEdit *AnnotationLineEdit = nullptr;
    QWidget *InstrumentEditWidget = nullptr;
    TesselControl::CLabel *InstrumentNameLabel = nullptr;
    CusEditComboBox *InstrumentNameComboBox = nullptr;
    QWidget *BtnWidget = nullptr;
    TesselControl::CPushButton *FilterBtn = nullptr;
    TesselControl::CPushButton *ResetBtn = nullptr;

signals:
    void signalFilterBtnClicked(Ovrana::FilterStateData filterData);
    void signalResetBtnClicked(Ovrana::FilterStateData filterData);
    void signalInstrumentModelDataUpdate(QString newText);
    void signalInvalidInstrument();

private slots:
    void onRadioGroupClicked(int iRadioIndex);
    void onArrowIconClicked();
    void onFilterBtnCliched();
    void onResetBtnClicked();
    void onSelAnnotationShow(Ovrana::AnnotationFlag annotationFlag);
    void onTextEditFinished(QString qstrContent);
    void onViewHidden();
    void onViewShown();
    void onEnterClicked();
    void onSelItemChanged(QString strSelPath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi();
    QWidget *fieldRow(const char *rowName, const char *layoutName, const char *labelName,
                      TesselControl::CLabel *&label, QWidget *editor);
    void initFields();
    void initConnections();

    FilterStateData m_appliedFilter;
    TesselControl::CIconPushButton *m_arrowButton = nullptr;
    InstrumentSearchModel *m_instrumentModel = nullptr;
    AnnotationWidget *m_annotationPopup = nullptr;
    bool m_timeKnown = true;
    bool m_popupShown = false;
    int m_annotationFlag = 0;
    std::set<std::string> m_instrumentNames;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_FILTERSTATEWIDGET_H
