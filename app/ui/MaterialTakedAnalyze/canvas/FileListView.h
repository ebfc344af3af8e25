#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTVIEW_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTVIEW_H

#include <QGraphicsView>

namespace Ovrana {

// The view of the thumbnail strip; an empty strip shows a no-data hint.
class FileListView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit FileListView(QWidget *parent = nullptr);

    static QString hintText();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTVIEW_H
