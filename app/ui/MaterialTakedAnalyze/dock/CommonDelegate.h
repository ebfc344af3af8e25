#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_COMMONDELEGATE_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_COMMONDELEGATE_H

#include <QStyledItemDelegate>

namespace Ovrana {

// Item delegate of the rule table; icons, colours and alignment come from
// the model.
class CommonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CommonDelegate(QObject *parent = nullptr)
        : QStyledItemDelegate(parent)
    {
    }
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_COMMONDELEGATE_H
