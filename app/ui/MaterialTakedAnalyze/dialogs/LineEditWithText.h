#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_LINEEDITWITHTEXT_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_LINEEDITWITHTEXT_H

#include "platform/tesselcontrol/CLineEdit.h"

class QLabel;

namespace Ovrana {

// Line edit with a fixed unit text right-aligned inside its frame.
class LineEditWithText : public TesselControl::CLineEdit
{
    Q_OBJECT

public:
    explicit LineEditWithText(QWidget *parent = nullptr);

    // Changes the label's text and width; the text margins stay as built.
    void setUnitText(const QString &text);
    QLabel *unitLabel() const;

private:
    QLabel *m_unitLabel = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_LINEEDITWITHTEXT_H
