#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_PSEUDOCOLORBARWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_PSEUDOCOLORBARWIDGET_H

#include <QList>
#include <QUrl>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Ovrana {

// The palette column beside the picture: the palette image with the
// temperatures of its top and bottom ends.
class PseudoColorBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PseudoColorBarWidget(QWidget *parent = nullptr);
    ~PseudoColorBarWidget() override;

    void setMaxTemperature(float celsius, int condition);
    void setMinTemperature(float celsius, int condition);
    // Both ends in a display unit the caller read once.
    void setTemperatures(float high, int highCondition, float low, int lowCondition, int unit);
    // Palette numbers: 0 to 14 built-in palettes, 19 to 21 custom ones.
    void setPseudoColorMode(int mode);
    void setPalettePixmap(const QPixmap &pixmap);

    float maxTemperature() const { return m_maxTemperature; }
    float minTemperature() const { return m_minTemperature; }
    QLabel *maxTempLabel() const { return m_pMaxTempLabel; }
    QLabel *minTempLabel() const { return m_pMinTempLabel; }
    QLabel *pseudoColorLabel() const { return m_pPseudoColorLabel; }

    // The resource image of a palette number; white hot for unknown ones.
    static QString paletteImagePath(int mode);
    static QString temperatureText(float celsius, int condition);
    static QString temperatureText(float celsius, int condition, int unit);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalFilesBeDragedInPSCBar(QList<QUrl> &lstFiles);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setupUi();
    void retranslateUi();

    QVBoxLayout *verticalLayout = nullptr;
    QLabel *m_pMaxTempLabel = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *m_pPseudoColorLabel = nullptr;
    QLabel *m_pMinTempLabel = nullptr;
    float m_maxTemperature = 0;
    float m_minTemperature = 0;
    // The built-in palette last shown and the pixmap it was shown as.
    int m_shownPalette = -1;
    qint64 m_shownPaletteKey = 0;
};

} // namespace Ovrana

#endif
