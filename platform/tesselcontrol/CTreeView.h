#ifndef PLATFORM_TESSELCONTROL_CTREEVIEW_H
#define PLATFORM_TESSELCONTROL_CTREEVIEW_H

#include "platform/tesselcontrol/CAbstractItemView.h"

#include <QTreeView>

namespace TesselControl {

// Tree view of the library. Its branch arrows are pictures named by
// properties (settable from a style sheet with qproperty-): closed
// "m_anglerightPath" (selected row "m_anglerightfPath"), open
// "m_angledownPath" (selected row "m_angledownfPath").
class CTreeView : public QTreeView, public CAbstractItemView
{
    Q_OBJECT
    Q_PROPERTY(QString m_anglerightPath MEMBER m_anglerightPath)
    Q_PROPERTY(QString m_anglerightfPath MEMBER m_anglerightfPath)
    Q_PROPERTY(QString m_angledownPath MEMBER m_angledownPath)
    Q_PROPERTY(QString m_angledownfPath MEMBER m_angledownfPath)

public:
    explicit CTreeView(QWidget *parent = nullptr);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    QString m_anglerightPath = QStringLiteral(":/TesselControl/Images/angle-right.svg");
    QString m_anglerightfPath = QStringLiteral(":/TesselControl/Images/angle-right.svg");
    QString m_angledownPath = QStringLiteral(":/TesselControl/Images/angle-down.svg");
    QString m_angledownfPath = QStringLiteral(":/TesselControl/Images/angle-down.svg");
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CTREEVIEW_H
