#pragma once
// The arguments of set-params (KEY=VALUE, see SetParamsCommand.cpp) applied under the rules of
// the Set Parameters dialog, apart from the link so the whole line can be checked on its own.

#include "ParamBlock.h"

#include <QString>
#include <QStringList>
#include <optional>

// The block the dialog would build from `opened` with the settings typed in; the reason when it
// would refuse them (block then holds the block the dialog opened on).
std::optional<QString> EditParamBlock(const ParamBlock &opened, const QStringList &assignments, ParamBlock &block);
