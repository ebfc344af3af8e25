#ifndef APP_REPORT_EDITOR_RELATEDPICSELECTWIDGET_H
#define APP_REPORT_EDITOR_RELATEDPICSELECTWIDGET_H

#include <QList>
#include <QVariant>
#include <QWidget>

namespace TesselControl {
class CComboBox;
class CLabel;
}

namespace Ovrana {

class RadiometricCellItem;
class ReportCellItem;

// Chooses the radiometric cell a linked cell follows, as picture tiles.
class RelatedPicSelectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RelatedPicSelectWidget(QWidget *parent = nullptr);

    // One entry per radiometric cell that sits in a row; the list is kept.
    void addCells(const QList<ReportCellItem *> &cells);
    int findData(const QVariant &value) const;
    // Selects without signalPicSelected.
    void setCurrentIndex(int index);
    QVariant itemData(int index, int role = Qt::UserRole) const;
    QVariant currentData(int role = Qt::UserRole) const;
    int count() const;
    TesselControl::CComboBox *comboBox() const { return m_comboBox; }
    // The data value of a cell as the entries hold it.
    static QVariant cellData(RadiometricCellItem *cell);
    // The selectors' form: a label above a combo box, 32 high, in a grid of
    // fixed height; the form's class name gives the object name and the
    // translation context.
    static void buildSelectorForm(QWidget *form, const QSize &size, const char *comboName, const char *labelKey,
                                  TesselControl::CLabel *&label, TesselControl::CComboBox *&comboBox);

signals:
    void signalPicSelected(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CComboBox *m_comboBox = nullptr;
};

} // namespace Ovrana

#endif
