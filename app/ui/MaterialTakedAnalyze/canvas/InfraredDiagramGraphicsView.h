#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_INFRAREDDIAGRAMGRAPHICSVIEW_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_INFRAREDDIAGRAMGRAPHICSVIEW_H

#include <QGraphicsView>

class QPainter;

namespace Ovrana {

// The view of the analysis canvas; without a picture it shows a hint that
// pictures can be dropped here.
class InfraredDiagramGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit InfraredDiagramGraphicsView(QWidget *parent = nullptr);
    ~InfraredDiagramGraphicsView() override;

    void setHasImage(bool hasImage);
    bool hasImage() const { return m_hasImage; }

    static QString hintText();
    // The no-data icon centred in `size` with `text` below it, in the
    // painter's font.
    static void paintEmptyHint(QPainter &painter, const QSize &size, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasImage = false;
};

} // namespace Ovrana

#endif
