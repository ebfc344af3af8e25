#ifndef APP_UI_MATERIALSMGMT_RENAMEDIALOG_H
#define APP_UI_MATERIALSMGMT_RENAMEDIALOG_H

#include <QStringList>
#include <QWidget>

class QGridLayout;

namespace TesselControl {
class CLabel;
class CLineEdit;
class CSpecialDialogWithBottom;
} // namespace TesselControl

namespace Ovrana {

// Form of the batch rename: a name prefix and a start number. The library
// tab shows it as the content of a dialog with confirm and cancel buttons.
// Characters outside the library's name rule cannot be typed into the
// prefix, nor anything but digits into the start number.
class RenameDialog : public QWidget
{
    Q_OBJECT

public:
    explicit RenameDialog(QWidget *parent = nullptr);

    // out[0] the prefix, out[1] the start number, both as typed.
    void renameParams(QString out[2]) const;
    QString prefix() const;
    QString startNumber() const;

    // Width of the number when the start field is empty.
    static constexpr int DefaultNumberWidth = 3;

    // The names (without extension) of `count` pictures: prefix + a number
    // counting up from `start`, padded with zeros to the width of `start`
    // ("001" when `start` is empty). Empty when `start` is not decimal or a
    // name would break the library's name rule.
    static QStringList numberedNames(const QString &prefix, const QString &start, int count);

    // The host dialog of the rename command (480 x 252, titled, with close,
    // confirm and cancel buttons) holding a new form; `form` receives it.
    static TesselControl::CSpecialDialogWithBottom *createHostDialog(QWidget *parent, RenameDialog **form);
    // Runs the host dialog modally; on confirmation writes the typed prefix
    // and start number and returns true. False leaves both untouched.
    static bool askRenameParams(QWidget *parent, QString *prefix, QString *start);

    QGridLayout *gridLayout = nullptr;
    TesselControl::CLabel *PrefixLabel = nullptr;
    TesselControl::CLineEdit *FactoryLineEdit = nullptr;
    TesselControl::CLabel *SuffixLabel = nullptr;
    TesselControl::CLineEdit *NumLineEdit = nullptr;
    TesselControl::CLabel *ExampleLabel = nullptr;

private:
    void setupUi(QWidget *form);
    void initUi();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_RENAMEDIALOG_H
