/*
 * Collects a prefix and a start number for renaming pictures in bulk, and turns such a pair into a
 * list of names. The constructor builds the widgets first and then sets texts and validators on
 * them, so that order is fixed. A modal run puts the form into a host dialog, copies the typed
 * text out on confirmation and then destroys the host. Generating the names needs no form and
 * checks its input itself.
 */
#include "app/ui/materialsMgmt/RenameDialog.h"

#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLayout>
#include <QRegExpValidator>
#include <QSpacerItem>

namespace Ovrana {

namespace {

// Longer start numbers would not fit a 64-bit counter.
constexpr int MaxNumberDigits = 18;

// The lower bound of 0 lets the field stay empty, which the numbering treats as a start of 1 at
// default width.
QString digitsPattern()
{
    return QStringLiteral("[0-9]{0,%1}").arg(MaxNumberDigits);
}

// The prefix may be empty: the number alone is a valid name.
QString prefixPattern()
{
    QString pattern = MaterialDelegate::renamePattern();
    // Only this quantifier is loosened. If the shared pattern does not hold exactly this text,
    // nothing is replaced and the prefix stays under the full rule.
    pattern.replace(QStringLiteral("{1,64}"), QStringLiteral("{0,64}"));
    return pattern;
}

} // namespace

RenameDialog::RenameDialog(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    initUi();
}

void RenameDialog::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("RenameDialog"));
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 2);
    gridLayout->addItem(new QSpacerItem(53, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);

    PrefixLabel = new TesselControl::CLabel(form);
    PrefixLabel->setObjectName(QStringLiteral("PrefixLabel"));
    gridLayout->addWidget(PrefixLabel, 1, 1, 1, 2);
    FactoryLineEdit = new TesselControl::CLineEdit(form);
    FactoryLineEdit->setObjectName(QStringLiteral("FactoryLineEdit"));
    gridLayout->addWidget(FactoryLineEdit, 1, 3, 1, 2);
    gridLayout->addItem(new QSpacerItem(72, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 5);

    SuffixLabel = new TesselControl::CLabel(form);
    SuffixLabel->setObjectName(QStringLiteral("SuffixLabel"));
    gridLayout->addWidget(SuffixLabel, 2, 1);
    NumLineEdit = new TesselControl::CLineEdit(form);
    NumLineEdit->setObjectName(QStringLiteral("NumLineEdit"));
    gridLayout->addWidget(NumLineEdit, 2, 3, 1, 2);

    ExampleLabel = new TesselControl::CLabel(form);
    ExampleLabel->setObjectName(QStringLiteral("ExampleLabel"));
    gridLayout->addWidget(ExampleLabel, 3, 3, 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 2);
    form->setWindowTitle(QCoreApplication::translate("RenameDialog", "RenameDialog"));
}

void RenameDialog::initUi()
{
    ExampleLabel->SetText(tr("ExampleFactoryPpragkoEEG"));
    PrefixLabel->SetText(tr("NamePrefixtPTXGFVfzW"));
    SuffixLabel->SetText(tr("NameStartSuffixBDztRnyqET"));
    FactoryLineEdit->setPlaceholderText(tr("TheFactoryhQBDlWiwkD"));
    NumLineEdit->setPlaceholderText(QStringLiteral("001"));
    // The picture names that come out must keep the library's name rule.
    FactoryLineEdit->setValidator(
        new QRegExpValidator(QRegExp(prefixPattern(), Qt::CaseSensitive, QRegExp::RegExp), FactoryLineEdit));
    NumLineEdit->setValidator(
        new QRegExpValidator(QRegExp(digitsPattern(), Qt::CaseSensitive, QRegExp::RegExp), NumLineEdit));
}

void RenameDialog::renameParams(QString out[2]) const
{
    out[0] = FactoryLineEdit->text();
    out[1] = NumLineEdit->text();
}

QString RenameDialog::prefix() const
{
    return FactoryLineEdit->text();
}

QString RenameDialog::startNumber() const
{
    return NumLineEdit->text();
}

// Traced for start "098" and count 3: width is 3 and first is 98, so the numbers are 098, 099 and
// 100. The width is a minimum, so start "9" with count 2 gives 9 and then 10. The result is all or
// nothing: a single bad name empties the list.
QStringList RenameDialog::numberedNames(const QString &prefix, const QString &start, int count)
{
    const QString startText = start.isEmpty() ? QStringLiteral("1") : start;
    const int width = start.isEmpty() ? DefaultNumberWidth : start.size();
    if (count <= 0 || startText.size() > MaxNumberDigits)
        return {};
    // toULongLong() accepts more than digits, such as a leading plus sign, so the text is held to
    // ASCII digits first.
    for (const QChar c : startText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    // At most 18 digits leave room below the 64-bit limit for adding the largest int, so the sum
    // cannot wrap.
    const qulonglong first = startText.toULongLong();
    const QRegExp nameRule(MaterialDelegate::renamePattern(), Qt::CaseSensitive, QRegExp::RegExp);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The number is formatted on its own and then joined, so a percent sign in the prefix is
        // never taken for a placeholder.
        const QString name = prefix + QStringLiteral("%1").arg(first + qulonglong(i), width, 10, QLatin1Char('0'));
        // The whole name is tested, since the digits can push an accepted prefix past the allowed
        // length.
        if (!nameRule.exactMatch(name))
            return {};
        names.append(name);
    }
    return names;
}

// The host is neither shown nor deleted here; the caller runs it and disposes of it. A null `form`
// is allowed.
TesselControl::CSpecialDialogWithBottom *RenameDialog::createHostDialog(QWidget *parent, RenameDialog **form)
{
    auto *host = new TesselControl::CSpecialDialogWithBottom(parent);
    host->SetCloseBtnVisible(true);
    host->setBtnSize(96, 32);
    host->setFixedSize(480, 252);
    host->SetTitle(tr("RenamingOfMaterialmcbOQrSfnJ"));
    host->SetTitleHeight(36);
    host->SetConfirmBtnVisible(true);
    host->SetCancelBtnVisible(true);
    host->SetYesAndNoText(tr("ConfirmVRJ8P15E"), tr("UndoMerge"));
    auto *content = new RenameDialog(host->GetSetUpUiWidget());
    host->SetContentWnd(content);
    if (form)
        *form = content;
    return host;
}

bool RenameDialog::askRenameParams(QWidget *parent, QString *prefix, QString *start)
{
    RenameDialog *form = nullptr;
    TesselControl::CSpecialDialogWithBottom *host = createHostDialog(parent, &form);
    const int result = host->exec();
    const bool confirmed = result != 0;
    if (confirmed) {
        if (prefix)
            *prefix = form->prefix();
        if (start)
            *start = form->startNumber();
    }
    // The form sits under the widget supplied by the host, so its text must be read before this
    // point.
    delete host;
    return confirmed;
}

} // namespace Ovrana
