/*
 * Builds a message dialog with an icon, a text, an optional check box row and the base class's two
 * buttons. The form goes into the widget supplied by the base, and initUi sets the starting state.
 * Callers then set icon, check box and message; setMessage fixes the dialog size from the text
 * length and from what setCheckBoxInfo stored, so the check box has to be set up first.
 */
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"

#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// Messages below the first length use the small dialog, from the second on
// the scrollable text field.
constexpr int ShortMessageLength = 40;
constexpr int LongMessageLength = 300;

} // namespace

// initUi works on the widgets that setupUi creates, so the order is fixed. The close button ends
// the dialog as rejected, and it is connected even when its row is hidden.
CheckBoxDialogWithButton::CheckBoxDialogWithButton(bool showCloseButton, QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_showCloseButton(showCloseButton)
{
    // Comes before initUi, which loads an icon by its resource path.
    initLibraryTabResources();
    setupUi(GetSetUpUiWidget());
    initUi();
    connect(TitleBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void CheckBoxDialogWithButton::setupUi(QWidget *form)
{
    auto *verticalLayout_3 = new QVBoxLayout(form);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(4);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);

    cusTitleWidget = new QWidget(form);
    cusTitleWidget->setObjectName(QStringLiteral("cusTitleWidget"));
    auto *horizontalLayout_3 = new QHBoxLayout(cusTitleWidget);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    TitleLabel = new TesselControl::CLabel(cusTitleWidget);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setFixedHeight(36);
    horizontalLayout_3->addWidget(TitleLabel);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    TitleBtn = new TesselControl::CIconTextPushButton(cusTitleWidget);
    TitleBtn->setObjectName(QStringLiteral("TitleBtn"));
    TitleBtn->setFixedSize(36, 36);
    horizontalLayout_3->addWidget(TitleBtn);
    verticalLayout_3->addWidget(cusTitleWidget);

    auto *verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    // Room above the icon: without the title bar it would touch the edge.
    verticalLayout_2->setContentsMargins(24, 24, 24, 0);
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(16);
    pixmapLabel = new TesselControl::CLabel(form);
    pixmapLabel->setObjectName(QStringLiteral("pixmapLabel"));
    pixmapLabel->setFixedSize(40, 40);
    // Keeps the icon level with the first lines of a tall message instead of centred beside it.
    horizontalLayout->addWidget(pixmapLabel, 0, Qt::AlignTop);
    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    pixmapMsg = new TesselControl::CLabel(form);
    pixmapMsg->setObjectName(QStringLiteral("pixmapMsg"));
    pixmapMsg->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pixmapMsg->setMinimumSize(0, 0);
    pixmapMsg->setWordWrap(true);
    verticalLayout->addWidget(pixmapMsg);
    // Shares its place with pixmapMsg. setMessage shows one of the two and hides the other.
    pixmapLongMsg = new TesselControl::CFieldTextEdit(form);
    pixmapLongMsg->setObjectName(QStringLiteral("pixmapLongMsg"));
    pixmapLongMsg->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pixmapLongMsg->setReadOnly(true);
    pixmapLongMsg->setStyleSheet(QStringLiteral("background:transparent;border:none;color:white;"));
    verticalLayout->addWidget(pixmapLongMsg);
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_2->addLayout(horizontalLayout);
    verticalLayout_3->addLayout(verticalLayout_2);

    CheckboxWidget = new QWidget(form);
    CheckboxWidget->setObjectName(QStringLiteral("CheckboxWidget"));
    auto *horizontalLayout_2 = new QHBoxLayout(CheckboxWidget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(50, 16, 0, 16);
    checkBoxState = new TesselControl::CCheckBox(CheckboxWidget);
    checkBoxState->setObjectName(QStringLiteral("checkBoxState"));
    checkBoxState->setFixedSize(20, 20);
    horizontalLayout_2->addWidget(checkBoxState);
    checkBoxMsg = new TesselControl::CLabel(CheckboxWidget);
    checkBoxMsg->setObjectName(QStringLiteral("checkBoxMsg"));
    checkBoxMsg->setFixedHeight(20);
    checkBoxMsg->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout_2->addWidget(checkBoxMsg);
    verticalLayout_3->addWidget(CheckboxWidget);

    setWindowTitle(QCoreApplication::translate("CheckBoxDialogWithButton", "CheckBoxDialogWithButton"));
}

// Hides the base's title in favour of the form's own row, which appears only with the close
// button. The message label starts visible, the long text field and the check box row hidden.
void CheckBoxDialogWithButton::initUi()
{
    HideTitle();
    if (m_showCloseButton) {
        cusTitleWidget->show();
        TitleBtn->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_close_sm.svg")));
        TitleBtn->setToolTip(QString());
    } else {
        cusTitleWidget->hide();
    }
    SetYesAndNoText(tr("ConfirmVRJ8P15E"), tr("UndoMerge"));
    GetConfirmBtn()->setToolTip(QString());
    GetCancelBtn()->setToolTip(QString());
    setBtnLayout(0, 0, 24, 24);
    pixmapMsg->setToolTip(QString());
    pixmapLongMsg->setToolTip(QString());
    pixmapMsg->show();
    pixmapLongMsg->hide();
    pixmapMsg->setWordWrap(true);
    CheckboxWidget->hide();
}

// An icon type outside Success to Information gets the question icon.
void CheckBoxDialogWithButton::setTipIcon(int iconType)
{
    // Indexed directly by the icon type, so the entries must stay in the order of the enum values.
    static const char *const icons[] = {
        ":/Editor/Dialog/Images/Dialog/picSuccess.svg", ":/Editor/Dialog/Images/Dialog/picError.svg",
        ":/Editor/Dialog/Images/Dialog/picNotice.svg", ":/Editor/Dialog/Images/Dialog/picQuestion.svg",
        ":/Editor/Dialog/Images/Dialog/picInfo.svg"};
    const bool known = iconType >= Success && iconType <= Information;
    m_tipIconPath = QLatin1String(icons[known ? iconType : Question]);
    // Drawn at the label's size: the icon files are larger than the label.
    pixmapLabel->setPixmap(QIcon(m_tipIconPath).pixmap(pixmapLabel->size()));
}

// Stores the visibility for setMessage but does not resize the dialog. If a 20-character message
// was set first, the size stays 400 by 164 instead of the 400 by 200 meant for a visible row,
// until setMessage runs again.
void CheckBoxDialogWithButton::setCheckBoxInfo(bool visible, const QString &text)
{
    m_checkBoxShown = visible;
    CheckboxWidget->setVisible(visible);
    checkBoxMsg->SetText(text.trimmed());
    checkBoxMsg->setToolTip(QString());
}

void CheckBoxDialogWithButton::setChecked(bool checked)
{
    checkBoxState->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A partially checked box counts as not checked.
bool CheckBoxDialogWithButton::isChecked() const
{
    return checkBoxState->checkState() == Qt::Checked;
}

// Chooses the text widget and the fixed size by the trimmed length. Without a check box, 39
// characters give 400 by 164, 40 to 299 give 500 by 204, and from 300 on the scrollable field is
// used at 580 by 204. Each call sets both widgets' visibility, so a short text after a long one
// switches back.
void CheckBoxDialogWithButton::setMessage(const QString &text)
{
    const QString message = text.trimmed();
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    const int length = message.size();
    if (length < LongMessageLength) {
        pixmapMsg->SetText(message);
        pixmapMsg->show();
        pixmapLongMsg->hide();
        if (length < ShortMessageLength)
            setFixedSize(m_checkBoxShown ? QSize(400, 200) : QSize(400, 164));
        else
            setFixedSize(m_checkBoxShown ? QSize(520, 240) : QSize(500, 204));
        return;
    }
    pixmapMsg->hide();
    pixmapLongMsg->setPlainText(message);
    pixmapLongMsg->show();
    setFixedSize(m_checkBoxShown ? QSize(600, 240) : QSize(580, 204));
}

// The text is seen only in a dialog made with the close button, because initUi hides the whole row
// otherwise.
void CheckBoxDialogWithButton::setTitleText(const QString &text)
{
    TitleLabel->SetText(text);
}

void CheckBoxDialogWithButton::setCheckBoxWidgetVisible(bool visible)
{
    CheckboxWidget->setVisible(visible);
}

// Inserts line breaks by character, not by word, measured in the dialog's own font. Existing line
// breaks are kept and start a new measurement.
QString CheckBoxDialogWithButton::wrapText(const QString &text, int widthLimit) const
{
    const QFontMetrics metrics(font());
    QString result;
    QString line;
    for (const QChar c : text.trimmed()) {
        if (c == QLatin1Char('\n')) {
            result += line + QLatin1Char('\n');
            line.clear();
            continue;
        }
        line += c;
        // Tested after the character is added, so the one that reaches the limit stays on the
        // line. With characters 10 pixels wide and a limit of 35, a line takes four characters and
        // is 40 wide. The whole line is measured each time, since the width of a text need not be
        // the sum of its characters.
        if (metrics.horizontalAdvance(line) >= widthLimit) {
            result += line + QLatin1Char('\n');
            line.clear();
        }
    }
    // Adds the unfinished last line. It is empty when the text ended exactly at a break, and the
    // result then ends with a line break.
    return result + line;
}

} // namespace Ovrana
