#ifndef TESTS_DESKTOPPROGRAMSTUB_H
#define TESTS_DESKTOPPROGRAMSTUB_H

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// The desktop's opening program (xdg-open) as a test wants it: one that
// notes what it was given, one that fails with code 3, or none at all. While
// the stub lives, its folder is the only one searched for programs.
class DesktopProgramStub
{
public:
    enum Kind { Records, Fails, Missing };

    explicit DesktopProgramStub(Kind kind)
        : m_searchPath(qgetenv("PATH"))
    {
        QByteArray script;
        if (kind == Records)
            script = "#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(noteFile()) + "'\n";
        else if (kind == Fails)
            script = "#!/bin/sh\nexit 3\n";
        if (!script.isEmpty()) {
            QFile program(m_folder.filePath(QStringLiteral("xdg-open")));
            m_valid = program.open(QIODevice::WriteOnly) && program.write(script) == script.size();
            program.close();
            m_valid = m_valid && program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        m_valid = m_valid && m_folder.isValid();
        qputenv("PATH", QFile::encodeName(m_folder.path()));
    }
    ~DesktopProgramStub() { qputenv("PATH", m_searchPath); }

    bool isValid() const { return m_valid; }
    // What the program was given; empty until it ran.
    QString opened() const
    {
        QFile note(noteFile());
        return note.open(QIODevice::ReadOnly) ? QFile::decodeName(note.readAll()) : QString();
    }

private:
    QString noteFile() const { return m_folder.filePath(QStringLiteral("opened")); }

    QTemporaryDir m_folder;
    QByteArray m_searchPath;
    bool m_valid = true;
};

// Clicks the link in `label` as a user does, pressing and releasing the
// pointer on its words: the label is swept until a click lands on the link.
// True when the label told of a clicked link.
inline bool clickLinkIn(QLabel *label)
{
    if (!label)
        return false;
    QSignalSpy clicked(label, &QLabel::linkActivated);
    for (int y = 2; y < label->height(); y += 3) {
        for (int x = 2; x < label->width(); x += 3) {
            QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            if (!clicked.isEmpty())
                return true;
        }
    }
    return false;
}

#endif // TESTS_DESKTOPPROGRAMSTUB_H
