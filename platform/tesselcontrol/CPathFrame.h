#ifndef PLATFORM_TESSELCONTROL_CPATHFRAME_H
#define PLATFORM_TESSELCONTROL_CPATHFRAME_H

#include <QFileDialog>
#include <QFrame>

namespace TesselControl {

class CIconPushButton;
class CLineEdit;

// Path field with a browse button. The button asks for a folder or a file
// (SetFileMode) through the program's path chooser, starting at the field's
// folder; a chosen path replaces the field's text and is announced.
class CPathFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CPathFrame(QWidget *parent = nullptr);

    void SetFileMode(QFileDialog::FileMode mode);
    QFileDialog::FileMode FileMode() const;
    void SetDirectory(const QString &directory);
    // The field's text as it stands.
    QString GetDirectory() const;
    CLineEdit *GetPathSelEdit() const;
    QPushButton *GetPathSelBtn() const;
    void SetCaption(const QString &caption);

signals:
    void SignalPathSelected(const QString &path);

private:
    void onBrowse();

    CLineEdit *m_edit = nullptr;
    CIconPushButton *m_button = nullptr;
    QFileDialog::FileMode m_fileMode = QFileDialog::Directory;
    QString m_caption;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CPATHFRAME_H
