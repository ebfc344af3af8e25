#ifndef TESTS_APP_FRAME_FRAMETESTAPP_H
#define TESTS_APP_FRAME_FRAMETESTAPP_H

#include <QStringList>

#include <functional>

class QObject;

// Runs the tests under an initialised application object whose command line
// is `arguments` (program path first).
int runUnderApplication(int argc, char **argv, const QStringList &arguments,
                        const std::function<int(int, char **)> &runTests);

// Runs the tests like runUnderApplication with the command line "Korvessa",
// in a temporary home of its own: settings, records and a library database
// copied from the template beside the program, as on a first start. The
// tests get an empty pictures folder in that home. 2 when the home cannot
// be made.
int runInFreshHome(int argc, char **argv, const std::function<int(const QString &, int, char **)> &runTests);

// Like runInFreshHome without a library database: a home that holds nothing
// of an earlier run, only the empty pictures folder the tests get.
int runInEmptyHome(int argc, char **argv, const std::function<int(const QString &, int, char **)> &runTests);

// From now on every Qt message is also kept, beside the test's own handler.
void startKeepingMessages();

// The messages seen since the last call, oldest first; the list is emptied.
QStringList takeMessages();

#endif // TESTS_APP_FRAME_FRAMETESTAPP_H
