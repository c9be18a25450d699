/*
 * Builds the ":/res/..." paths from resource and command numbers, and registers the compiled-in
 * images through a function-local static, so repeated calls do that work just once.
 */
#include "ResourceIds.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitResourceFile()
{
    Q_INIT_RESOURCE(res);
}

void InitOrvResources()
{
    static const bool done = (InitResourceFile(), true);
    (void)done;
}

QString ResourcePath(int id)
{
    return QStringLiteral(":/res/%1.png").arg(id);
}

QString ToolbarIconPath(int commandId)
{
    return QStringLiteral(":/res/%1/%2.png").arg(int(ResToolbar)).arg(commandId);
}

QString AppIconPath(int size)
{
    return QStringLiteral(":/res/%1-%2.png").arg(int(ResAppIcon)).arg(size);
}
