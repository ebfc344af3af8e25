#include "senv/svc/util/FileReplacement.h"

#include "platform/tesselcontrol/CModalTipDialog.h"
#include "senv/svc/util/FileHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Ovrana {

namespace {

// The full path as the system writes it; a break may fall after each
// separator, so that a long path wraps inside the message.
QString shownPath(const QString &path)
{
    const QChar separator = QDir::separator();
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(separator, QString(separator) + QChar(0x200B));
    return shown;
}

void fillMessage(TesselControl::CModalTipDialog &message, FileReplacement::CautionPlace place)
{
    message.setDialogSize(TesselControl::CModalTipDialog::SmallSize);
    message.setCloseBtnVisible(true);
    message.SetConfirmBtnVisible(true);
    const QString caution = QCoreApplication::translate("Ovrana::FileReplacement", "Caution");
    if (place == FileReplacement::CautionPlace::ContentTitle)
        message.setContentTitle(caution);
    else
        message.SetTitle(caution);
}

} // namespace

bool FileReplacement::allowed(QWidget *parent, const QStringList &paths, CautionPlace place)
{
    QStringList existing;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (!file.exists())
            continue;
        // A folder is never a file to replace; a read-only file is kept.
        if (file.isDir() || !isPathWritable(path)) {
            TesselControl::CModalTipDialog notice(parent);
            fillMessage(notice, place);
            notice.setDialogModel(TesselControl::CModalTipDialog::WarningModel);
            notice.SetCancelBtnVisible(false);
            notice.setContentText(file.isDir() ? folderText(path) : readOnlyText(path));
            notice.SetConfirmBtnText(QCoreApplication::translate("Ovrana::FileReplacement", "OK"));
            layOver(&notice, parent);
            notice.exec();
            return false;
        }
        existing << path;
    }
    if (existing.isEmpty())
        return true;
    TesselControl::CModalTipDialog question(parent);
    fillMessage(question, place);
    // Asked as a question: both answers are buttons, whatever the model's
    // own default.
    question.setDialogModel(TesselControl::CModalTipDialog::QuestionModel);
    question.SetCancelBtnVisible(true);
    question.setContentText(questionText(existing));
    question.SetYesAndNoText(QCoreApplication::translate("Ovrana::FileReplacement", "Confirm"), QCoreApplication::translate("Ovrana::FileReplacement", "UndoMerge"));
    layOver(&question, parent);
    return question.exec() == QDialog::Accepted;
}

QString FileReplacement::questionText(const QStringList &existing)
{
    QStringList shown;
    for (const QString &path : existing)
        shown << shownPath(path);
    return QCoreApplication::translate("Ovrana::FileReplacement", "TheFiles%1AlreadyExistReplace", nullptr,
                                       int(existing.size())).arg(shown.join(QLatin1Char('\n')));
}

QString FileReplacement::readOnlyText(const QString &path)
{
    return QCoreApplication::translate("Ovrana::FileReplacement", "TheFile%1IsReadOnlyAndIsNotReplaced").arg(shownPath(path));
}

QString FileReplacement::folderText(const QString &path)
{
    return QCoreApplication::translate("Ovrana::FileReplacement", "TheFolder%1StandsWhereTheFileGoes").arg(shownPath(path));
}

void FileReplacement::layOver(QDialog *message, QWidget *parent)
{
    auto *dialog = parent ? qobject_cast<QDialog *>(parent->window()) : nullptr;
    if (!message || !dialog)
        return;
    // Placed by hand: centring on a parent depends on the window manager.
    message->setFixedWidth(std::max(message->width(), dialog->width()));
    message->setMinimumHeight(dialog->height());
    const QRect frame = dialog->geometry();
    message->move(frame.left() + (frame.width() - message->width()) / 2, frame.top());
}

} // namespace Ovrana
