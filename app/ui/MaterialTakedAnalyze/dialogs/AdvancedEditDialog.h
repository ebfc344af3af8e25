/*
 * Offers a dialog around a single ImageParam value: the caller passes a record in, the slots
 * change the dialog's own copy as the user works, and the caller takes the copy back out. The
 * slots for sliders and text fields come in pairs that lead to the same two private helpers.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_ADVANCEDEDITDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_ADVANCEDEDITDIALOG_H

#include "app/ui/MaterialTakedAnalyze/dialogs/ImageParam.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QLineEdit;
class QSlider;

namespace TesselControl {
class CBaseComboBox;
class CLinkButton;
} // namespace TesselControl

namespace Ovrana {

// Brightness, contrast, sharpening, imaging algorithm and noise reduction of
// an infrared image; keeps one record in step with its controls and applies
// nothing itself.
class AdvancedEditDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit AdvancedEditDialog(QWidget *parent = nullptr);

    void setImageParam(ImageParam param);
    // Returns the edits made so far, whether or not the dialog has been confirmed.
    ImageParam getImageParam() const;

public slots:
    void onBrightnessSliderChanged(int value);
    void onContrastSliderChanged(int value);
    void onSharpeningSliderChanged(int value);
    void onNoiseReductionLevelSliderChanged(int value);
    void onBrightnessEditFinished();
    void onContrastFinished();
    void onSharpeningFinished();
    void onNoiseReductionLevelFinished();
    void onImagingAlgorithmSelected(int index);
    void onDigitalNoiseReductionSelected(int index);
    void onDefaultConfigClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // One slider, its text field and the record field both stand for. The pointers are set in
    // buildForm, and the widgets belong to the form.
    struct Scale
    {
        QSlider *slider = nullptr;
        QLineEdit *edit = nullptr;
        std::int32_t ImageParam::*field = nullptr;
    };

    void buildForm();
    void refreshControls();
    void sliderMoved(const Scale &scale, int value);
    void editFinished(const Scale &scale);
    const Scale *scaleOf(QObject *edit) const;

    ImageParam m_param;
    Scale m_scales[4];
    TesselControl::CBaseComboBox *m_algorithm = nullptr;
    TesselControl::CBaseComboBox *m_noiseReduction = nullptr;
    TesselControl::CLinkButton *m_restoreLink = nullptr;
    // The text field last clicked, not the one with the focus: moving by keyboard does not change
    // it.
    QLineEdit *m_lastPressed = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_ADVANCEDEDITDIALOG_H
