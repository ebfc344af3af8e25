#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/takedMaterial/MaterialTakedManager.h"

namespace Ovrana {

WorkAreaWidget::WorkAreaWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkAreaWidget"));
}

void WorkAreaWidget::reselectCurrentMaterial()
{
    emit signalCurrentMaterialReselected();
}

MaterialTakedManager *WorkAreaWidget::findMaterialTakedManager()
{
    return Ovrana::findMaterialTakedManager();
}

} // namespace Ovrana
