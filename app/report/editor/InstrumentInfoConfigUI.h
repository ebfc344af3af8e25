#ifndef APP_REPORT_EDITOR_INSTRUMENTINFOCONFIGUI_H
#define APP_REPORT_EDITOR_INSTRUMENTINFOCONFIGUI_H

#include "app/report/editor/LinkedTableConfigUI.h"

namespace Ovrana {

class InstrumentInfoWgt;

// Panel of the instrument-information cells: size, linked picture,
// alignment and which of the three rows are shown.
class InstrumentInfoConfigUI : public LinkedTableConfigUI
{
    Q_OBJECT
public:
    explicit InstrumentInfoConfigUI(ReportCellItem *cell);

    void buildPanel(QWidget *container) override;

    // Null while the panel is not built.
    InstrumentInfoWgt *instrumentWidget() const;

public slots:
    void onItemStateChanged(int id, bool state);

private:
    QPointer<InstrumentInfoWgt> m_instrumentWidget;
};

} // namespace Ovrana

#endif
