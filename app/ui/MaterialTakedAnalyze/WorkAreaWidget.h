#ifndef APP_UI_MATERIALTAKEDANALYZE_WORKAREAWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_WORKAREAWIDGET_H

#include <QWidget>

namespace Ovrana {

class MaterialTakedManager;

// The analysis work area: the opened picture, its palette bar and the
// thumbnail strip of opened pictures.
class WorkAreaWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WorkAreaWidget(QWidget *parent = nullptr);

    // Selects the current thumbnail again, as if the user had.
    void reselectCurrentMaterial();

    // The application object's registry of opened pictures, or null.
    static MaterialTakedManager *findMaterialTakedManager();

signals:
    void signalCurrentMaterialReselected();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_WORKAREAWIDGET_H
