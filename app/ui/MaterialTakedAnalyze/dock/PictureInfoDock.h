#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_PICTUREINFODOCK_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_PICTUREINFODOCK_H

#include "app/control/material/MaterialEnums.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class RemarkFieldTextEdit;

namespace TesselControl {
class CIconPushButton;
class CScrollArea;
}

namespace Ovrana {

class VoiceRemark;

// Dock of what is known about the opened picture on show: preview, colour
// tag, file name, capture facts, resolutions, measuring range, position,
// lens and the text remark, with pop-ups for the remark editor and the voice
// player. Every refresh reads the picture again; the only thing written is
// the text remark, which reaches the file with the picture's next save.
class PictureInfoDock : public QWidget
{
    Q_OBJECT

public:
    explicit PictureInfoDock(QWidget *parent = nullptr);
    ~PictureInfoDock() override;

    int currentTakedId() const { return m_takedId; }
    QString remarkText() const { return m_remarkText; }
    // A value or caption label of the form by its object name, else null.
    QLabel *label(const QString &objectName) const;
    QPushButton *colorTagButton() const { return m_colorTagButton; }
    TesselControl::CIconPushButton *textButton() const { return m_textButton; }
    TesselControl::CIconPushButton *voiceButton() const { return m_voiceButton; }
    RemarkFieldTextEdit *remarkEditor() const { return m_remarkEditor; }
    VoiceRemark *voiceRemark() const { return m_voiceRemark; }
    QWidget *topArea() const { return m_topArea; }
    // The colour tag shown, as a ColorTag number.
    int shownColorTag() const { return m_shownColorTag; }

    // The remark broken into lines that fit `width` pixels, measured with a
    // default font of point size 12; `lineCount` gets the number of lines.
    static QString wrapRemark(const QString &text, int width, int *lineCount);

signals:
    // A message for the work area, e.g. why the voice remark gave no sound.
    void signalShowMessage(int state, const QString &message, bool closable);

public slots:
    void onUpdateWidget(int iMateriaIndex, int iRuleId);
    void onResetWidget();
    void onSetEnabled(bool bEnable);
    void onUpdateColorTag(Ovrana::ColorTag colorTag);
    void onUpdateTempUnit(Ovrana::InternationalSetting::TempUnitEnum previous,
                          Ovrana::InternationalSetting::TempUnitEnum current);
    void onUpdateDistUnit(Ovrana::InternationalSetting::MetricSystemEnum previous,
                          Ovrana::InternationalSetting::MetricSystemEnum current);
    void onTextRemarkToolButton();
    void onEditTextRemarkFinish(QString text);
    void onVoiceRemarkToolButton();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupForm();
    void showPlaceholder();
    void showRemark();
    void setRowVisible(const char *caption, const char *value, bool visible);
    void layoutTopArea();

    int m_takedId = 0;
    QString m_remarkText;
    int m_shownColorTag = 1;
    RemarkFieldTextEdit *m_remarkEditor = nullptr;
    VoiceRemark *m_voiceRemark = nullptr;

    TesselControl::CScrollArea *m_scrollArea = nullptr;
    QWidget *m_contents = nullptr;
    QWidget *m_topArea = nullptr;
    QLabel *m_previewLabel = nullptr;
    QPushButton *m_colorTagButton = nullptr;
    QLabel *m_picNameLabel = nullptr;
    TesselControl::CIconPushButton *m_textButton = nullptr;
    TesselControl::CIconPushButton *m_voiceButton = nullptr;
    QLabel *m_remarkCaption = nullptr;
    QLabel *m_remarkValue = nullptr;
    QMap<QString, QLabel *> m_labels;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_PICTUREINFODOCK_H
