#ifndef APP_UI_MATERIALTAKEDANALYZE_PATHSELECTLINEEDIT_H
#define APP_UI_MATERIALTAKEDANALYZE_PATHSELECTLINEEDIT_H

#include "platform/tesselcontrol/CFixedContentLineEdit.h"

namespace Ovrana {

// Folder field with a folder button on its right; the chosen folder is shown
// as an absolute path with native separators.
class PathSelectLineEdit : public TesselControl::CFixedContentLineEdit
{
    Q_OBJECT

public:
    explicit PathSelectLineEdit(QWidget *parent = nullptr);

public slots:
    void onSelectPath();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_PATHSELECTLINEEDIT_H
