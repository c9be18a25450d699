/*
 * Supplies the version text, fixed at build time, for session metadata.
 */
#include "MonitorSchema.h"

QString ProgramVersion() { return QStringLiteral(ORV_PROGRAM_VERSION); }
