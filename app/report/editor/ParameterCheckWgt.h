#ifndef APP_REPORT_EDITOR_PARAMETERCHECKWGT_H
#define APP_REPORT_EDITOR_PARAMETERCHECKWGT_H

#include <QList>
#include <QMap>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;

namespace Ovrana {

// A caption, an "All" box and one box per table parameter (group ids are
// the parameter keys). The "All" box shows whether all, none or some are
// ticked and sets all of them at once.
class ParameterCheckWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ParameterCheckWgt(QWidget *parent = nullptr);

    // Ticks each listed box; every change is reported like a click.
    void setItemStates(const QMap<int, bool> &states);

    QCheckBox *showAllBox() const { return m_showAll; }
    QCheckBox *itemBox(int id) const;
    QButtonGroup *buttonGroup() const { return m_group; }

signals:
    void signalItemStateChanged(int id, bool state);

public slots:
    void onExceptAllChkChanged(int id, bool state);
    void onShowAllChkChanged(int state);

protected:
    // Lays the widgets out, ticks them all and connects them; box i gets id i.
    void buildBoxes(QLabel *caption, QCheckBox *showAll, const QList<QCheckBox *> &boxes);

private:
    void connectShowAll();
    void connectGroup();

    QCheckBox *m_showAll = nullptr;
    QButtonGroup *m_group = nullptr;
};

} // namespace Ovrana

#endif
