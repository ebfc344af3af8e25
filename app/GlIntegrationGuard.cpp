#include "app/GlIntegrationGuard.h"

#include <QtGlobal>

namespace Ovrana {

namespace {

const char *const kVariable = "QT_XCB_GL_INTEGRATION";

} // namespace

GlIntegrationGuard::GlIntegrationGuard()
{
    if (qEnvironmentVariableIsSet(kVariable))
        return;
    m_set = qputenv(kVariable, QByteArrayLiteral("none"));
}

GlIntegrationGuard::~GlIntegrationGuard()
{
    release();
}

void GlIntegrationGuard::release()
{
    if (!m_set)
        return;
    m_set = false;
    qunsetenv(kVariable);
}

const char *GlIntegrationGuard::variableName()
{
    return kVariable;
}

} // namespace Ovrana
