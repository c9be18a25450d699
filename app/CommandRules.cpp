/*
 * Finds a command's enable rule; the first matching row wins.
 */
#include "CommandRules.h"

EnableRule RuleOf(int commandId)
{
    for (const CommandRule &r : kCommandRules)
        if (r.id == commandId)
            return r.rule;
    return EnableRule::Always;
}
