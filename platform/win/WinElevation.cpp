#include "platform/win/WinElevation.h"

#include <unistd.h>

#include <utility>

namespace winplatform {

namespace {

ElevatedAnswer &testAnswer()
{
    static ElevatedAnswer answer;
    return answer;
}

} // namespace

void setElevatedAnswerForTests(ElevatedAnswer answer)
{
    testAnswer() = std::move(answer);
}

bool isProcessElevated()
{
    if (testAnswer())
        return testAnswer()();
    return geteuid() == 0;
}

bool relaunchElevated(const QStringList &arguments)
{
    if (isProcessElevated())
        return true;
    // Already the relaunched instance, and still without the rights.
    if (arguments.size() >= 2 && arguments.at(1) == QLatin1String("runas"))
        return false;
    // No way to ask for the rights without a shell or a prompt program;
    // nothing is started.
    return false;
}

} // namespace winplatform
