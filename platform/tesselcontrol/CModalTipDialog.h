#ifndef PLATFORM_TESSELCONTROL_CMODALTIPDIALOG_H
#define PLATFORM_TESSELCONTROL_CMODALTIPDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QStringList>

class QLabel;

namespace TesselControl {

// Modal message: an icon for its model beside a bold content title and the
// text, with the bottom bar's confirm and cancel buttons.
class CModalTipDialog : public CBaseDialogWithBottom
{
    Q_OBJECT

public:
    // Positions of the texts handed over by setConstStrings.
    enum ConstString {
        ConfirmText,
        UndoMergeText,
        CloseText,
        SucceededText,
        ErrorText,
        CautionText,
        InformationText,
        ConstStringCount
    };

    // Kinds of message; the model picks the icon, whether the content title
    // shows and whether the cancel button shows by default.
    enum ModalTipDialogModel {
        SuccessModel = 0,
        NoticeModel = 1,
        WarningModel = 2,
        QuestionModel = 3,
        TextModel = 4,
        ErrorModel = 5
    };
    // Width classes: 0 small, 1 normal (2 wide is kept for callers).
    enum ModalTipDialogSize { SmallSize = 0, NormalSize = 1, WideSize = 2 };

    explicit CModalTipDialog(QWidget *parent = nullptr);

    void setContentText(const QString &text);
    QString contentText() const;
    void setContentTitle(const QString &title);
    QString contentTitle() const;
    // Values outside 0 to 5 count as a notice.
    void setDialogModel(int model);
    int dialogModel() const;
    void setDialogSize(int sizeClass);
    int dialogSize() const;
    void setCloseBtnVisible(bool visible);
    // An explicit choice outlives later model changes.
    void SetCancelBtnVisible(bool visible);
    QString iconPath() const;

    // The standard texts (confirm, undo merge, close, succeeded, error,
    // caution, information), translated by the program.
    static void setConstStrings(const QStringList &texts);
    static QStringList constStrings();
    static QString constString(ConstString which);

    // Shows `text` as an error or a warning and returns the dialog's result;
    // both go through the modal seam like every exec.
    static int ShowMessageError(const QString &text, int sizeClass = 1, QWidget *parent = nullptr);
    static int ShowMessageWarn(const QString &text, int sizeClass = 1, QWidget *parent = nullptr);

private:
    void applyModel();

    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QString m_iconPath;
    int m_model = NoticeModel;
    int m_sizeClass = NormalSize;
    bool m_cancelChosen = false;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CMODALTIPDIALOG_H
