#ifndef APP_UI_MATERIALSMGMT_ANNOTATIONWIDGET_H
#define APP_UI_MATERIALSMGMT_ANNOTATIONWIDGET_H

#include "app/control/material/MaterialEnums.h"

#include <QFrame>
#include <QModelIndex>

class QGridLayout;
class QListView;
class QStandardItem;
class QStandardItemModel;
class QVBoxLayout;

namespace TesselControl {
class CFieldTextEdit;
} // namespace TesselControl

namespace Ovrana {

// Drop-down under the filter panel's remark field: a one-of-three choice
// (all pictures, no remark, a text remark) and a search text for the text
// of remarks. It reports choices and texts; the panel keeps them.
class AnnotationWidget : public QFrame
{
    Q_OBJECT

public:
    explicit AnnotationWidget(QWidget *parent = nullptr);

    QString currentText() const;
    QString searchText() const;
    void select(const QModelIndex &index);
    // Back to the first choice with an empty search text.
    void reset();
    // The item-data role that holds each choice's remark state.
    static int annotationRole();
    QStandardItemModel *choiceModel() const { return model; }
    QModelIndex chosen() const { return chosenIndex; }

    // The generated form.
    QVBoxLayout *verticalLayout = nullptr;
    QListView *listView = nullptr;
    QGridLayout *gridLayout = nullptr;
    TesselControl::CFieldTextEdit *SearchTextEdit = nullptr;

signals:
    void signalItemPressed(Ovrana::AnnotationFlag annotation);
    void signalEditFinished(QString strContent);
    void signalAnnotationHidden();
    void signalAnnotationShown();

public slots:
    void onAnnotationChanged(QModelIndex selIndex);
    void onEditFinished(QString strText);
    void onItemChanged(QStandardItem *item);

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupUi();
    void initModel();
    void initConnections();

    QStandardItemModel *model = nullptr;
    QModelIndex chosenIndex;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_ANNOTATIONWIDGET_H
